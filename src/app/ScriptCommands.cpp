/*
 * Holds the script commands' names and help text in one table and serves it in two ways: as a
 * lookup by name and as the complete help printout. ScriptDriver looks a name up here when a
 * command is registered, and parseOptions prints the assembled help for --help-script. A new
 * command therefore needs its entry here before it can be registered. The table says nothing about
 * how a command is run; that lives in the handlers the driver is given.
 */
#include "app/ScriptCommands.h"

namespace game {

// The table is a local static, built on the first call and kept until the program ends, so
// references and pointers into it stay valid. Entries are printed in the order written here. Names
// that share one description share one entry, as press and release do, and continuation lines are
// aligned by hand because the text is printed unchanged.
const std::vector<ScriptCommandHelp>& scriptCommandTable() {
  // Each entry's text is its lines of the help, as printed.
  static const std::vector<ScriptCommandHelp> table{
    {{"frames"},
     "  frames N                 run N frames\n"},
    {{"seconds"},
     "  seconds S                run frames until S seconds of unscaled time have passed\n"},
    {{"dt"},
     "  dt S                     frame time for later frames (default 1/60)\n"},
    {{"scene"},
     "  scene NAME               load the scene and run until it is loaded\n"},
    {{"click"},
     "  click NAME               click the button NAME as a pointer would, then run one frame\n"},
    {{"slide"},
     "  slide NAME VALUE         move the slider (or dropdown, or scroll view) NAME, then run one frame\n"},
    {{"press", "release"},
     "  press NAME / release NAME   hold / let go a control such as gasPedal, then run one frame\n"},
    {{"key"},
     "  key KEY down|up          a keyboard key (e.g. Up, W, Space, Escape), then run one frame\n"},
    {{"print"},
     "  print NAME               the object's state as JSON\n"},
    {{"state"},
     "  state                    scene, time scale, times, frame, camera mode, run time, car\n"},
    {{"prefs"},
     "  prefs                    every stored key with its type and value\n"},
    {{"pref"},
     "  pref set KEY int|float|string VALUE\n"
     "  pref delete KEY\n"},
    {{"device"},
     "  device network on|off | device os TEXT | device memory MB | device screen W H\n"
     "  device links             {\"links\": [{\"url\", \"opened\"}, ...]}: every link the game asked to open so far\n"
     "  device intents           {\"intents\": [{\"action\", \"type\", \"extras\"}, ...]}: every intent sent (share)\n"
     "  device link-fail on|off  every link open fails (a desktop with no browser or store)\n"},
    {{"log"},
     "  log                      debug-log lines since the last 'log'\n"},
    {{"ads"},
     "  ads fill [NETWORK|all] [KIND] on|off\n"
     "                           whether loads of the network (or one kind of it) fill; headless runs start with\n"
     "                           fill off, so no ad appears until a script turns it on. Turn it on before the\n"
     "                           ad service starts (about 0.5 s in) so the first loads succeed\n"
     "  ads delay SECONDS        how long a load takes, in real time (default 1)\n"
     "  ads fail NETWORK KIND [MESSAGE]\n"
     "                           the next load of that kind fails with MESSAGE (default \"Simulated failure\")\n"
     "  ads fail-show NETWORK KIND\n"
     "                           the next show of that kind puts nothing up (the video network reports failed)\n"
     "  ads throw NETWORK [OPERATION] on|off\n"
     "                           every call of the network (or only OPERATION) raises an SDK failure\n"
     "  ads viewer watch|close|skip|player\n"
     "                           what the viewer does with a full-screen ad: watch to the end of the countdown\n"
     "                           (headless default), close at the first moment the close button is there,\n"
     "                           skip (the same as close; the video network reports it as skipped), or\n"
     "                           nothing until the player taps close (windowed default)\n"
     "  ads close                the viewer presses close now (if the close button is there)\n"
     "  ads state                {\"ads\": {\"showing\", \"viewer\", \"banners\", \"flags\", \"_y\", \"_z\", \"initialised\", \"loaded\"}};\n"
     "                           \"banners\" holds each banner's state and the taps it took (\"smallClicks\", \"largeClicks\")\n"
     "    NETWORK: banner (BannerAdSdk) or video (VideoAdSdk)\n"
     "    KIND of banner: smallBanner largeBanner interstitial rewardedVideo\n"
     "    KIND of video:  Rewarded_Android Interstitial_Android default (the network's default placement)\n"
     "    OPERATION of banner: initialize createBannerView createInterstitial createRewardBasedVideo\n"
     "                         buildRequest load isLoaded show hide setPosition destroy\n"
     "    OPERATION of video:  initialize isReady show\n"
     "    \"loaded\" in ads state: interstitialMain interstitialGame interstitialRewarded rewardedVideo\n"
     "                           and each video placement\n"},
    {{"events"},
     "  events                   analytics events since the last 'events'\n"},
    {{"autopilot"},
     "  autopilot on|off         the autopilot drives the level's racing line (pressing the on-screen controls)\n"},
    {{"records"},
     "  records                  the best times file (records.json) as JSON\n"},
    {{"ghost"},
     "  ghost on|off             show or hide the best run's ghost car\n"},
    {{"teleport"},
     "  teleport X Y Z           put the car there, standing still (QA)\n"},
    {{"memory"},
     "  memory                   where the process's memory lies, in MiB: peak and resident, by kind of\n"
     "                           mapping, malloc's share, sound clips, and in a window the GL objects\n"},
    {{"screenshot"},
     "  screenshot PATH          draw the current frame and save it as a PNG (opens an offscreen window)\n"},
  };
  return table;
}

// Compares the name exactly, case included, with the names of each entry in turn, and returns the
// first entry that has it. Looking up "release" gives the same entry as "press", since the two are
// described together. An unknown name gives null, which the driver's addCommand turns into an
// exception.
const ScriptCommandHelp* findScriptCommand(const std::string& name) {
  for (const ScriptCommandHelp& command : scriptCommandTable()) {
    for (const std::string& named : command.names) {
      // The address points into the static table, so the caller may keep it but must not delete
      // it.
      if (named == name) return &command;
    }
  }
  return nullptr;
}

// Joins a heading, the entries' texts in table order and closing notes that hold for the commands
// in general. No separators are added: each entry's text must bring its own final newline, or the
// next entry would run on in the same line.
std::string scriptHelp() {
  std::string help = "Stuntway script commands (one per line; '#' starts a comment):\n";
  for (const ScriptCommandHelp& command : scriptCommandTable()) help += command.text;
  // In this raw string the line breaks are part of the text, so indenting its lines would change
  // the printed help.
  help += R"(NAME is an object's name, or a path A/B/C of names from a root object.
Queries print one JSON object per line. A bad line stops the run with exit status 2.
)";
  return help;
}

}  // namespace game
