// The symbol menus.
#include "plot/symbol_menu.h"

#include "core/menu.h"
#include "core/program.h"

namespace vantro {

namespace {

// Keys and codes pair by position, so both strings of a page must stay the same length and in the
// same order: H is the second key here and gives "h", the second code.
constexpr SymbolMenuPage kBuildings{
    "BUILDINGS:  FireDept, Hospital, Lighthouse, QTH, School, Yagi-qth", "FHLQSY", "dhL-Ky"};
constexpr SymbolMenuPage kSpecial{"SPECIAL:  Ant, Buoy, IOTA, Milepost, School, VorTac", "ABIMSV",
                                  "rNimKV"};
constexpr SymbolMenuPage kObjects{
    "OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, J, Kross, Quake, U, X, Z",
    "0123456789ABCDHJKQUXZ", "0123456789l!o/),+Qu.z"};
constexpr SymbolMenuPage kPacket{
    "PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster", "BDGMNPQTX",
    "[#&]x;-}%"};
// The "." under V only fills its position, since SymbolMenu discards it and asks the vehicle page
// instead; L on that page and S on the weather page work the same way.
constexpr SymbolMenuPage kMobiles{
    "MOBILES:  Air Balloon Helo biKe Orbiting Pwrboat Rail Sail Vehicls...", "ABHKOPRSV",
    "'OXbSs=Y."};
constexpr SymbolMenuPage kVehicles{
    "VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS..., RV, Truck, Van", "ABCFJLRTV",
    "aU>fj.Rkv"};
constexpr SymbolMenuPage kLetters{"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ",
                                  "ABCDEFGHIJ"};
constexpr SymbolMenuPage kWeather{
    "WEATHER: Cloudy slEEt Fog snOw PrtlyCdy Rain Storms... $unny Wx-rept", "CEFOPRS$W",
    "(e{*p\".$_"};
constexpr SymbolMenuPage kStorms{
    "STORMS:  Advisry, Emrgncy, Floods, Gale, Hurricane, torNado, Quake, Tstorm", "AEFGHNQT",
    "<!wg@tQT"};

// The code for the answer of one menu, or "" for a key it does not take.
std::string Lookup(const SymbolMenuPage& page, std::string_view answer) {
  // This also turns away an empty answer, which has no first character to look up.
  if (answer.size() != 1) return {};
  const size_t at = page.keys.find(answer[0]);
  return at == std::string_view::npos ? std::string() : std::string(1, page.codes[at]);
}

// The raw key goes back through answer, because the code alone does not tell SymbolMenu that a
// further menu was chosen.
std::string Ask(Program& p, const SymbolMenuPage& page, std::string& answer) {
  answer = Menu(p, page.text);
  return Lookup(page, answer);
}

}  // namespace

std::string SymbolMenu(Program& p) {
  const std::string first = Menu(p, kSymbolsMenuText);
  std::string answer;
  if (first == "D") return "\\";
  if (first == "F") return ":";
  if (first == "L") return "L";
  if (first == "B") return Ask(p, kBuildings, answer);
  if (first == "S") return Ask(p, kSpecial, answer);
  if (first == "O") return Ask(p, kObjects, answer);
  if (first == "P") return Ask(p, kPacket, answer);
  if (first == "M") {
    // Each deeper page replaces the code before it: M, V, L, C returns "C", while an unlisted key
    // on the last page returns "", not the earlier ".".
    std::string code = Ask(p, kMobiles, answer);
    if (answer != "V") return code;
    code = Ask(p, kVehicles, answer);
    if (answer != "L") return code;
    return Ask(p, kLetters, answer);
  }
  if (first == "W") {
    const std::string code = Ask(p, kWeather, answer);
    if (answer != "S") return code;
    return Ask(p, kStorms, answer);
  }
  // An unlisted first key picks nothing.
  return {};
}

}  // namespace vantro
