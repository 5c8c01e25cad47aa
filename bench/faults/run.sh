#!/usr/bin/env bash
# Fault runs of the real program, headless: each prepares a station directory, runs the program
# with a key script against the fault and prints what the operator saw (the text grid at the
# end) and what was left on disk.  PROGRAM (default build-test/vantro) is the binary.
#
#   disk-full   the backup of the quit is saved to a 64 KiB tmpfs that is already full (root
#               only: it mounts the tmpfs); the backup saved before must stay good
#   no-folders  a working directory without BAKS, HSTS and LOGS
#   bad-map     a map file that cannot be read (a directory in its place, and one without
#               read permission for an unprivileged user)
#   tnc-unplug  the TNC on a pseudo-terminal behind a link (as a USB adapter's name) is pulled
#               out while the program runs (the pty closed, the link gone) and plugged back in
#               on a new pty behind the same name
#   aprs-is-restart  the APRS-IS server is killed while the program is logged in to it and
#               started again on the same port
#   kiss-tcp-restart the same with a KISS TNC over TCP (as Dire Wolf's) behind the link
#   aprs-is-flood    an APRS-IS server sending lines from 5,000 stations as fast as TCP takes
#               them for 20 s: the one-second screen dumps of the key script must keep their
#               time, the resident memory stay bounded, and SIGTERM (sent after 20 s) end the
#               program within a second with the backup saved
#   kiss-tcp-flood   the same with a KISS TNC over TCP sending frames
set -u
cd "$(dirname "$0")/../.."
PROGRAM="${PROGRAM:-build-test/vantro}"
OUT="${OUT:-/tmp/vantro-faults}"
rm -rf "$OUT"
mkdir -p "$OUT"

station() {  # a station directory like the tests': fixture maps, the fixture configuration
  local dir="$1"
  mkdir -p "$dir"
  cp -r tests/fixtures/maps/. "$dir/"
  python3 - "$dir" <<'PY'
import sys
lines = open('tests/fixtures/config/CFIG65D.VNT', 'rb').read().split(b'\n')
lines[2] = b'MAPLIST.VNT\r'; lines[17] = b' 0 \r'; lines[20] = b' 0 \r'
open(sys.argv[1] + '/CFIG65D.VNT', 'wb').write(b'\n'.join(lines))
PY
  printf 'note\r\nECHO ON\r\n' >"$dir/RESTORE.TNC"
}

session() {  # a few stations heard on the TNC port
  printf 'W3ADO-1>APRS:!3858.00N/07630.00W-first station\n'
  printf '1\tKB3XYZ-9>APRS:!3901.20N/07633.10W>second station\n'
  printf '1\tN0ABC>APRS:>status of a third\n'
}

quit_keys() {  # [the answer to the start-up offer of a backup, OFFER], wait, quit, beacon as
  # it is, backup under its own name; when the backup cannot be saved the quit asks again: the
  # screen is kept, then N quits without saving
  [ -n "${OFFER:-}" ] && printf '%s\n' "$OFFER"
  printf '<wait 3>\n<dump %s>\nQ\nQ\n<Enter>\n<Enter>\n<wait 1>\n<dump %s>\nN\n<wait 1>\n' \
    "$1" "${1%.txt}.not-saved.txt"
}

run() {  # NAME DIR [extra args]: runs the program, prints its status and last screen
  local name="$1" dir="$2"
  shift 2
  session >"$OUT/$name.session"
  quit_keys "$OUT/$name.before-quit.txt" >"$OUT/$name.keys"
  "$PROGRAM" --headless --dir "$dir" --port "COM2=replay:$OUT/$name.session" \
    --keys "$OUT/$name.keys" --text-dump "$OUT/$name.txt" --screenshot "$OUT/$name.png" "$@" \
    2>"$OUT/$name.err"
  echo "status $?"
  sed -e 's/ *$//' -e '/^$/d' "$OUT/$name.txt"
  [ -s "$OUT/$name.err" ] && sed 's/^/stderr: /' "$OUT/$name.err"
  return 0
}

disk_full() {
  echo "== disk-full"
  local dir="$OUT/disk" small="$OUT/small"
  station "$dir"
  run disk-1 "$dir" >/dev/null
  local good
  good="$(md5sum <"$dir/BAKS/BACKUP.BK")"
  echo "first run saved BAKS/BACKUP.BK ($(wc -c <"$dir/BAKS/BACKUP.BK") bytes)"
  mkdir -p "$small"
  if ! mount -t tmpfs -o size=64k tmpfs "$small" 2>/dev/null; then
    echo "cannot mount a tmpfs here: skipped"
    return
  fi
  cp "$dir/BAKS/BACKUP.BK" "$small/"
  rm -rf "$dir/BAKS"
  ln -s "$small" "$dir/BAKS"
  dd if=/dev/zero of="$small/filler" bs=1k count=200 2>/dev/null
  echo "tmpfs: $(df -k "$small" | awk 'NR==2 {print $4}') KiB free"
  OFFER='<Enter>' run disk-2 "$dir"  # the first run's stations are offered: loaded
  echo "the quit when its backup failed:"
  sed -e 's/ *$//' -e '/^$/d' "$OUT/disk-2.before-quit.not-saved.txt"
  for kept in BACKUP.BK BACKUP1.BK; do
    if [ -f "$small/$kept" ] && [ "$(md5sum <"$small/$kept")" = "$good" ]; then
      echo "the first backup is intact as BAKS/$kept"
    else
      echo "BAKS/$kept: not the first backup"
    fi
  done
  echo "left in BAKS: $(ls -A "$small" | tr '\n' ' ')"
  umount "$small"
}

no_folders() {
  echo "== no-folders"
  local dir="$OUT/bare"
  station "$dir"
  rm -rf "$dir/BAKS" "$dir/HSTS" "$dir/LOGS"
  run bare "$dir"
  echo "folders afterwards: $(cd "$dir" && ls -d BAKS HSTS LOGS 2>/dev/null | tr '\n' ' ')"
  ls "$dir/BAKS" 2>/dev/null | sed 's/^/BAKS: /'
}

bad_map() {  # the city map, shown after zooming in twice, cannot be read
  local how
  for how in directory unreadable; do
    echo "== bad-map ($how CITY.MAP, zoomed into after the start)"
    local dir="$OUT/badmap-$how"
    station "$dir"
    local runner=()
    if [ "$how" = directory ]; then
      rm "$dir/MAPS/CITY.MAP"
      mkdir "$dir/MAPS/CITY.MAP"
    else
      # Root reads any file: the program runs as nobody for this one.
      [ "$(id -u)" -eq 0 ] && runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
      chmod -R a+rwX "$OUT"
      chmod 000 "$dir/MAPS/CITY.MAP"
    fi
    printf '<wait 3>\n<PgDn>\n<PgDn>\n<wait 3>\n<quit>\n' >"$OUT/bad-$how.keys"
    "${runner[@]}" "$PROGRAM" --headless --dir "$dir" --keys "$OUT/bad-$how.keys" \
      --text-dump "$OUT/bad-$how.txt" --screenshot "$OUT/bad-$how.png" 2>"$OUT/bad-$how.err"
    echo "status $?"
    sed -e 's/ *$//' -e '/^$/d' "$OUT/bad-$how.txt" | head -3
    [ -s "$OUT/bad-$how.err" ] && sed 's/^/stderr: /' "$OUT/bad-$how.err"
  done
}

# The screen at a moment of a run: the top and bottom rows, where reports show, and the rows
# that name one of the given calls.
rows_of() {  # FILE CALL...
  local file="$1"
  shift
  local pattern
  pattern="$(IFS='|'; echo "$*")"
  sed -e 's/ *$//' "$file" | awk 'NR == 1' | sed 's/^/  top:    /'
  sed -e 's/ *$//' "$file" | grep -En "$pattern" | sed 's/^/  row /'
  sed -e 's/ *$//' -e '/^$/d' "$file" | tail -n 1 | sed 's/^/  bottom: /'
}

# A key script that dumps the screen every second for SECONDS seconds, then quits with a
# backup; `reports` then lists each new bottom-row report in the order the operator saw them.
timeline_keys() {  # NAME SECONDS
  local t
  for t in $(seq -w 1 "$2"); do printf '<wait 1>\n<dump %s>\n' "$OUT/$1.t$t.txt"; done
  quit_keys "$OUT/$1.before-quit.txt"
}
reports() {  # NAME: each new report, by the key script's clock and by the wall clock
  local f last="" bottom first=""
  for f in "$OUT/$1".t*.txt; do
    [ -n "$first" ] || first="$(stat -c %.2Y "$f")"
    bottom="$(sed -e 's/ *$//' -e '/^$/d' "$f" | tail -n 1)"
    if [ "$bottom" != "$last" ]; then
      printf '  %3s s (wall %5.1f s)  %s\n' "$(basename "$f" .txt | sed 's/.*\.t0*//')" \
        "$(echo "$(stat -c %.2Y "$f") - $first + 1" | bc)" "$bottom"
      last="$bottom"
    fi
  done
  # The dumps are a second apart while the program takes its keys; a longer gap is a stall.
  local stamps=() gap
  for f in "$OUT/$1".t*.txt; do stamps+=("$(stat -c %.2Y "$f")"); done
  gap="$(printf '%s\n' "${stamps[@]}" | awk 'NR > 1 && $1 - p > m {m = $1 - p} {p = $1} END {printf "%.1f", m}')"
  echo "  the longest time between two one-second dumps: $gap s"
}

# What the quit's backup kept of the stations of a run (their position records).
backup_of() {  # DIR CALL...
  local dir="$1"
  shift
  local call
  echo "left on disk: $(cd "$dir" && ls BAKS | tr '\n' ' ')"
  for call in "$@"; do
    if grep -a -q "^p,$call " "$dir/BAKS/BACKUP.BK"; then
      echo "  BAKS/BACKUP.BK keeps $(grep -a -m1 "^p,$call " "$dir/BAKS/BACKUP.BK" | cut -c3-80)"
    else
      echo "  BAKS/BACKUP.BK has no $call"
    fi
  done
}

tnc_unplug() {
  echo "== tnc-unplug (the TNC's pty closed and its name removed for 6 s, then a new pty behind it)"
  local dir="$OUT/unplug" link="$OUT/unplug/ttyTNC"
  station "$dir"
  rm -f "$OUT/unplug.peer"
  python3 bench/faults/peers.py pty-tnc "$link" "$OUT/unplug.peer" &
  local peer=$!
  for _ in $(seq 50); do [ -L "$link" ] && break; sleep 0.1; done
  timeline_keys unplug 20 >"$OUT/unplug.keys"
  "$PROGRAM" --headless --dir "$dir" --port "COM2=$link" --keys "$OUT/unplug.keys" \
    --text-dump "$OUT/unplug.txt" --screenshot "$OUT/unplug.png" 2>"$OUT/unplug.err"
  echo "status $?"
  wait "$peer"
  sed 's/^/peer: /' "$OUT/unplug.peer" | grep -v 'got: '
  echo "peer: $(grep -c 'got: ' "$OUT/unplug.peer") lines from the program, $(awk '/plugged in/ {n++} n == 2 && /got: /' "$OUT/unplug.peer" | wc -l) after the replug"
  echo "the bottom row, seconds into the key script (the wall clock from the first dump on):"
  reports unplug
  echo "the screen at the end:"
  rows_of "$OUT/unplug.t20.txt" W3ADO-1 KB3XYZ-9 N3NEW
  [ -s "$OUT/unplug.err" ] && sed 's/^/stderr: /' "$OUT/unplug.err"
  backup_of "$dir" W3ADO-1 KB3XYZ-9 N3NEW
}

# A TCP peer killed 8 s into the run and started again 5 s later: KIND is aprs-is (an APRS-IS
# server: the program must log in again) or kiss-tcp (a KISS TNC as Dire Wolf's).
tcp_restart() {  # KIND
  local kind="$1"
  echo "== $kind-restart (the peer killed 8 s into the run, started again 5 s later)"
  local dir="$OUT/$kind" port="${TCP_PEER_PORT:-14599}"
  station "$dir"
  rm -f "$OUT/$kind.peer1" "$OUT/$kind.peer2"
  python3 bench/faults/peers.py "$kind" "$port" "$OUT/$kind.peer1" 1 &
  local server=$!
  sleep 0.5
  timeline_keys "$kind" 22 >"$OUT/$kind.keys"
  "$PROGRAM" --headless --dir "$dir" --port "COM2=$kind:127.0.0.1:$port" \
    --keys "$OUT/$kind.keys" --text-dump "$OUT/$kind.txt" --screenshot "$OUT/$kind.png" \
    2>"$OUT/$kind.err" &
  local program=$!
  sleep 8
  kill -KILL "$server"
  wait "$server" 2>/dev/null
  echo "peer 1 killed"
  sleep 5
  python3 bench/faults/peers.py "$kind" "$port" "$OUT/$kind.peer2" 2 &
  server=$!
  wait "$program"
  echo "status $?"
  kill "$server"
  wait "$server" 2>/dev/null
  sed 's/^/peer 1: /' "$OUT/$kind.peer1"
  sed 's/^/peer 2: /' "$OUT/$kind.peer2"
  echo "the bottom row, seconds into the key script (it starts about 2 s after the peer; the"
  echo "wall clock from the first dump on):"
  reports "$kind"
  echo "the screen at the end:"
  rows_of "$OUT/$kind.t22.txt" W3ADO-1 N3NEW
  [ -s "$OUT/$kind.err" ] && sed 's/^/stderr: /' "$OUT/$kind.err"
  backup_of "$dir" W3ADO-1 N3NEW
}

# The program's resident memory, sampled every 0.2 s while it runs: the largest and the last.
sample_memory() {  # PID FILE
  local rss max=0 last=0
  while [ -r "/proc/$1/status" ]; do
    rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null)"
    if [ -n "$rss" ]; then
      last="$rss"
      [ "$rss" -gt "$max" ] && max="$rss"
      echo "$max $last" >"$2"
    fi
    sleep 0.2
  done
}

# A peer sending as fast as TCP takes it: KIND is aprs-is or kiss-tcp.
flood() {  # KIND
  local kind="$1"
  echo "== $kind-flood (20 s of lines as fast as TCP takes them, then SIGTERM)"
  local dir="$OUT/$kind-flood" port="${TCP_PEER_PORT:-14599}" name="$kind-flood"
  station "$dir"
  python3 bench/faults/peers.py "$name" "$port" "$OUT/$name.peer" &
  local peer=$!
  sleep 0.5
  { for t in $(seq -w 1 20); do printf '<wait 1>\n<dump %s>\n' "$OUT/$name.t$t.txt"; done
    printf '<wait 60>\n'; } >"$OUT/$name.keys"
  local started
  started="$(date +%s.%N)"
  "$PROGRAM" --headless --dir "$dir" --port "COM2=$kind:127.0.0.1:$port" \
    --keys "$OUT/$name.keys" --text-dump "$OUT/$name.txt" --screenshot "$OUT/$name.png" \
    2>"$OUT/$name.err" &
  local program=$!
  sample_memory "$program" "$OUT/$name.rss" &
  local sampler=$!
  while [ ! -e "$OUT/$name.t20.txt" ] && kill -0 "$program" 2>/dev/null; do sleep 0.1; done
  sleep 1
  local signalled ended status
  signalled="$(date +%s.%N)"
  kill -TERM "$program"
  wait "$program"
  status=$?
  ended="$(date +%s.%N)"
  wait "$sampler"
  kill -TERM "$peer" 2>/dev/null
  wait "$peer" 2>/dev/null
  echo "status $status"
  sed 's/^/peer: /' "$OUT/$name.peer"
  echo "the bottom row, seconds into the key script (the wall clock from the first dump on):"
  reports "$name"
  echo "first dump $(echo "$(stat -c %.2Y "$OUT/$name.t01.txt") - $started" | bc) s after the start"
  read -r max last <"$OUT/$name.rss"
  echo "resident memory: at most $((max / 1024)) MB, $((last / 1024)) MB at the end"
  printf 'SIGTERM to the end: %.2f s\n' "$(echo "$ended - $signalled" | bc)"
  if [ -f "$dir/BAKS/BACKUP.BK" ]; then
    printf 'BAKS/BACKUP.BK written %.2f s after SIGTERM, %d stations in it\n' \
      "$(echo "$(stat -c %.3Y "$dir/BAKS/BACKUP.BK") - $signalled" | bc)" \
      "$(grep -a -c '^p,' "$dir/BAKS/BACKUP.BK")"
  else
    echo "no BAKS/BACKUP.BK"
  fi
  [ -s "$OUT/$name.err" ] && sed 's/^/stderr: /' "$OUT/$name.err" | head -5
  return 0
}

for fault in "${@:-disk-full no-folders bad-map tnc-unplug aprs-is-restart kiss-tcp-restart aprs-is-flood kiss-tcp-flood}"; do
  for f in $fault; do
    case "$f" in
      disk-full) disk_full ;;
      no-folders) no_folders ;;
      bad-map) bad_map ;;
      tnc-unplug) tnc_unplug ;;
      aprs-is-restart) tcp_restart aprs-is ;;
      kiss-tcp-restart) tcp_restart kiss-tcp ;;
      aprs-is-flood) flood aprs-is ;;
      kiss-tcp-flood) flood kiss-tcp ;;
      *) echo "unknown fault $f" >&2 ;;
    esac
  done
done
