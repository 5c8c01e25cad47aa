// The whole program state: one struct per subsystem, each declared in its folder's state.h (data
// only), put together here.  One Program is made at start-up and kept for the run; tests make fresh
// ones with fake platform facilities.
#pragma once

#include "core/state.h"
#include "core/timestamp.h"
#include "df/state.h"
#include "dxcluster/state.h"
#include "igate/state.h"
#include "maps/state.h"
#include "messaging/state.h"
#include "nav/state.h"
#include "persistence/state.h"
#include "platform/platform.h"
#include "plot/state.h"
#include "screens/state.h"
#include "stations/state.h"
#include "telemetry/state.h"
#include "tnc/state.h"
#include "weather/state.h"

namespace vantro {

struct Program {
  explicit Program(platform::Platform& platform) : io(platform) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Platform& io;    // screen, keyboard, clock, speaker, files, shell, host, ports
  CoreState core;            // settings, shared working state, error state
  LoopTimers loop;           // the main loop's timers and the object cycle
  NavState nav;              // the own GPS fix in the making, GPS options, track replay
  TransmitTimers transmit;   // due times and intervals of own transmissions
  TncLink link;              // query longitude sign, saved digipeater paths
  Ports ports;               // the TNC and device channels
  IgateState igate;          // the gateway between the radio and APRS-IS
  StationTables tables;      // positions, latest beacons, digipeaters, heard counts, beacon log
  TimeStamps stamps;         // StationTime and the own-packet time-stamp prefix
  ReceiveState rx;           // line framing, the recent-lines ring, GPS store requests
  DecodeState decode;        // parse code and candidate record of the current line
  MapView view;              // projection, range, cursor, saved views
  MapStore maps;             // the map list and the four loaded maps
  MapDrawing drawing;        // feature switches, border display, overlay
  GridState grid;            // the CAP search-grid table
  ScreensState screens;      // list pages, show-just filter, list cursor
  PlotState plot;            // symbols, plot modes, last plotted station, hook, mouse
  DfState df;                // magnetic variation, temporary bearing, fade-point counters
  DxClusterState dx;         // call-prefix table, spot filter, database call, mail mark
  MessagingState messaging;  // messages, traffic ring, bulletins
  TelemetryState telemetry;  // telemetry definitions heard and sent, the screen's arrays
  PersistenceState persist;
  WeatherState weather;
  FloorDuties
      duties;  // handed over by the top at start-up  // rain history, alarm limits, raised alarm
};

}  // namespace vantro
