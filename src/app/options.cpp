/*
 * Turns argv and the player's configuration file into an Options value, or into a status to exit
 * with at once. ParseOptions declares the options to CLI11, bars the one-run ones from the
 * configuration file, attaches that file and only then parses. Plain values are bound straight to
 * fields of Options, while options that take one of a few words, such as --ui, land in local
 * strings and are translated after a successful parse. Rules between options are kept partly by
 * CLI11's needs and excludes, partly by checks after the parse. Errors are printed here, so a
 * caller only has to look at exit_now.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/command_line_words.h"
#include "app/confinement.h"
#include "candil_version.h"
#include "core/game_id.h"
#include "core/own_file_ini.h"
#include "core/own_messages.h"
#include "screenshot/screenshot.h"

namespace candil {

// ExportProgress also writes this line into the progress zip as its candil_version, so a change of
// wording here shows there too.
std::string VersionLine() { return std::string("Candil ") + kCandilVersion; }

// CLI11 writes through references to `parsed.options` and to the local strings below, so all of
// them must stay in place until app.parse has run. When exit_now is set the options may be half
// filled and mean nothing.
ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  CLI::App app{
      Tr("Candil - plays the Spanish text adventures of an old DOS adventure system.\n"
         "GAME_DIR is the folder of base.i and aventura.i, or a .zip holding them.")};
  // The text is put together on each start, not only when --version is asked for, so
  // ConfinementInForce() runs every time ParseOptions does.
  app.set_version_flag("--version", VersionLine() + "\n" + ConfinementInForce(),
                       Tr("Display program version information and exit"));
  // Replaces the help flag CLI11 sets up by itself, whose description would not have gone through
  // Tr.
  app.set_help_flag("-h,--help", Tr("Print this help message and exit"));
  app.footer(
      Tr("Exit status: 0 for every normal end, 1 after a run-time error, 2 for a usage error.\n"
         "The saved game is partida.i in the game folder; a game that cannot be written there\n"
         "(a .zip, a read-only folder) writes into $XDG_DATA_HOME/candil/partidas/<game>/juego/.\n"
         "Candil keeps its own files for each game (the autosave, the games kept with\n"
         "/guardar, the transcripts) in $XDG_DATA_HOME/candil/partidas/<game>/candil/.\n"
         "See candil(1) and docs/manual.md."));
  // The pointer is kept for the count() after the parse. o.game_dir already holds ".", so its
  // value alone cannot tell `candil .` from plain `candil`.
  auto* game_dir = app.add_option("GAME_DIR", o.game_dir,
                                  Tr("folder of base.i and aventura.i, or a .zip (default: .)"))
                       ->type_name("");

  // Has no starting word on purpose: when --ui is not given, none of the comparisons at the end
  // matches and o.ui stays kAuto.
  std::string ui;
  app.add_option("--ui", ui,
                 Tr("front end: window, terminal, plain, or json (events for programs, see "
                    "docs/json-ui.md) (default: window if a display is available, else terminal "
                    "if stdin and stdout are terminals, else plain)"))
      ->check(CLI::IsMember({"window", "terminal", "plain", "json"}))
      ->type_name("UI");
  // The name is checked while parsing, so a wrong ending is refused before the game starts and not
  // when the screen is due to be written, at the end of the program.
  app.add_option("--screenshot", o.screenshot,
                 Tr("at the end of the program write the screen: FILE.png an image, FILE.txt text"))
      ->check(CLI::Validator(
          [](const std::string& name) {
            // A CLI11 validator accepts by returning an empty string; any other text is taken as
            // the error message.
            return IsScreenshotName(name)
                       ? std::string()
                       : Fill(Tr("{}: the name must end in .png or .txt"), {name});
          },
          ""))
      ->type_name("FILE");
  // Kept as text and turned into a TimeOfDay after the parse, where a wrong time can be refused
  // with a message of our own.
  std::string clock_text;
  app.add_option("--clock", clock_text,
                 Tr("fixed time of day for everything that reads the clock (reproducible runs)"))
      ->type_name("HH:MM:SS.hh");
  auto* allow = app.add_flag("--allow-commands", o.allow_commands,
                             Tr("run the game's external command lines without asking"));
  auto* deny = app.add_flag("--deny-commands", o.deny_commands,
                            Tr("never run the game's external command lines"));
  // CLI11 records an exclusion on both options, so this one call refuses the pair in either order.
  allow->excludes(deny);
  // This word and those for --scale, --font and --contrast start at their defaults, which must
  // agree with the defaults in Options: the comparisons after the parse overwrite the fields even
  // when the option was not given. Without --aspect, "on" == "on" leaves keep_aspect true.
  std::string aspect = "on";
  app.add_option("--aspect", aspect, Tr("window: on keeps the old 4:3 display, off square pixels"))
      ->check(CLI::IsMember({"on", "off"}))
      ->type_name("MODE");
  app.add_flag("--fullscreen", o.fullscreen,
               Tr("window: start in full screen (Alt+Enter toggles)"));
  std::string scale = "integer";
  app.add_option("--scale", scale,
                 Tr("window: integer scales the picture by whole steps only (sharp pixels), fit "
                    "fills the window keeping its shape (smooth between whole steps)"))
      ->check(CLI::IsMember({"integer", "fit"}))
      ->type_name("MODE");
  std::string font = "vga";
  app.add_option("--font", font,
                 Tr("window: vga draws the text screen in the VGA's own font, clear in a larger, "
                    "smoother face"))
      ->check(CLI::IsMember({"vga", "clear"}))
      ->type_name("FONT");
  std::string contrast = "normal";
  app.add_option("--contrast", contrast,
                 Tr("window and terminal: high shows the game's text in white on black (or black "
                    "on white where it was dark on light); pictures stay as they are"))
      ->check(CLI::IsMember({"normal", "high"}))
      ->type_name("CONTRAST");
  // Empty stands for "not given" and becomes 0 below, which leaves the choice to the terminal.
  // Both spellings are one option and fill this same string.
  std::string colours;
  app.add_option(
         "--colours,--colors", colours,
         Tr("terminal: 16, 256 or truecolor colours, whatever the terminal says (default: "
            "24-bit where COLORTERM is truecolor or 24bit, else as TERM's description says)"))
      ->check(CLI::IsMember({"16", "256", "truecolor"}))
      ->type_name("COLOURS");
  app.add_flag("--speech", o.speech,
               Tr("read each turn's new text aloud in Spanish through speech-dispatcher; a key "
                  "stops the reading"));
  app.add_option(
         "--trace", o.trace,
         Tr("write one line per script command performed to FILE (file, line, what it did)"))
      ->type_name("FILE");
  app.add_flag(
      "--check", o.check,
      Tr("check the game without playing it; report errors and warnings, exit 1 on errors"));
  app.add_option("--transcript", o.transcript,
                 Tr("append everything the screen shows, the player's lines included, to FILE"))
      ->type_name("FILE");
  app.add_option("--record", o.record, Tr("write every line and key the player gives to FILE"))
      ->type_name("FILE");
  app.add_option("--replay", o.replay,
                 Tr("feed the lines and keys of FILE first (plain mode then ends)"))
      ->type_name("FILE");
  app.add_option("--test", o.test,
                 Tr("run the walkthrough tests of FILE against the game; exit 1 when one fails"))
      ->type_name("FILE");
  // A vector option in CLI11 would go on taking the words after it. With allow_extra_args(false)
  // each --library takes one folder, so in `--library juegos aventura` the second word is still
  // GAME_DIR. Repeating the option adds to the vector.
  app.add_option("--library", o.library,
                 Tr("also offer the games in DIR when no game is given (may be repeated)"))
      ->type_name("DIR")
      ->allow_extra_args(false);

  // With expected(2) one name alone is a usage error, so after a good parse the vector is either
  // empty or holds IN and then OUT.
  app.add_option("--convert-picture", o.convert_picture,
                 Tr("turn a PNG (or GIF) into a picture the game shows as it is: OUT.gif a GIF87a, "
                    "OUT.pcx an 8-bit 320x200 PCX; larger pictures are scaled down to 320x200"))
      ->expected(2)
      ->type_name("IN OUT");
  app.add_flag("--keep-size", o.keep_size, Tr("--convert-picture: never scale the picture down"));
  app.add_flag("--keep-text-colours", o.keep_text_colours,
               Tr("--convert-picture: leave palette entries 0 to 15 to the text colours"));
  app.add_option("--map", o.map,
                 Tr("draw the locations and the exits of base.i with Graphviz: FILE.svg, FILE.png "
                    "or FILE.dot"))
      ->type_name("FILE");
  app.add_flag("--words", o.words,
               Tr("list the words the game understands: command words, vocabulary rows and the "
                  "texts the script tests, each with where it is used"));
  app.add_flag("--lsp", o.lsp,
               Tr("serve an editor as a language server on standard input and output, for the game "
                  "folder the editor opens"));
  // The pointer is kept so that --json can be tied to this flag.
  auto* info =
      app.add_flag("--info", o.info,
                   Tr("say what the game is: title, fingerprint, release, files with their "
                      "checksums, pictures, and what Candil keeps for it"));
  // needs() makes --json without --info a usage error, so code that reads o.json may count on
  // o.info being set.
  app.add_flag("--json", o.json, Tr("--info: as one JSON object"))->needs(info);
  app.add_flag("--verify", o.verify,
               Tr("check every file of the game against its MANIFEST.sha256 (or a known release) "
                  "and replay its walkthrough pruebas.txt to the end; exit 1 on a difference"));
  // Takes exactly two names, like --convert-picture. GAME is given here as the first of them and
  // does not pass through GAME_DIR.
  app.add_option("--preserve", o.preserve,
                 Tr("write a preservation copy of GAME into the new folder OUT: its files, "
                    "MANIFEST.sha256, ficha.json, portada.png, pruebas.txt and extras/"))
      ->expected(2)
      ->type_name("GAME OUT");
  // Kept for the loop below, which ties the options that only make sense while exploring to this
  // flag.
  auto* explore =
      app.add_flag("--explore", o.explore,
                   "play the game by itself with its own words and report the places reached, the "
                   "script lines and labels never reached, run-time errors, endings and dead "
                   "ends, each with its input; exit 1 when it found run-time errors");
  // Not tied to --explore through needs(), because --warp explores as well and takes the same
  // limit; the check after the parse accepts either.
  app.add_option("--explore-seconds", o.explore_seconds,
                 "--explore: stop after N seconds (default: 60)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
  // PositiveNumber refuses 0, so a 0 in o.explore_states can only mean that the option was not
  // given, that is, no limit.
  app.add_option("--explore-states", o.explore_states,
                 "--explore: stop after N different states (default: no limit)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
  app.add_option("--explore-json", o.explore_json,
                 "--explore: also write the report to FILE as JSON")
      ->type_name("FILE");
  app.add_option("--explore-out", o.explore_out,
                 "--explore: write one --replay file per finding into DIR, and a --test file "
                 "per ending")
      ->type_name("DIR");
  app.add_option("--coverage", o.coverage,
                 "with --test, --replay or --explore: write the script lines run, with their "
                 "counts, to FILE as an lcov tracefile (genhtml makes pages of it)")
      ->type_name("FILE");
  // Only the text is stored. Whether it is a location number or a label is not looked at here, so
  // a malformed value passes this parse.
  app.add_option("--warp", o.warp,
                 "start in the state that the shortest input found by exploring reaches: a "
                 "location number, or a label of a script file (aventura.i:.label.); never "
                 "autosaves")
      ->type_name("N|FILE:.LABEL.");
  // --explore-seconds is missing from this list because --warp may use it too. get_option throws
  // for a name that was not declared, so the loop has to come after the declarations.
  for (const char* needs_explore : {"--explore-states", "--explore-json", "--explore-out"}) {
    app.get_option(needs_explore)->needs(explore);
  }
  app.add_flag("--no-meta", o.no_meta,
               Tr("no Candil commands at the prompt (/deshacer, /rehacer, /guardar, /cargar, "
                  "/borrar, /partidas, /ayuda): every line goes to the game"));
  app.add_flag("--author", o.author,
               Tr("the author's console: /ir N, /poner REGISTER INDEX VALUE, /mover OBJECT "
                  "PLACE, /otravez and /estado at the prompt; with --ui json, what each turn "
                  "changed as an event"));
  // --resume and --fresh answer beforehand the question that SetUpProgress's after_load would put
  // to the player. With neither of them the player is asked, if there is an autosave and somebody
  // to ask.
  auto* resume = app.add_flag("--resume", o.resume,
                              Tr("go on where the last run of this game left off, without asking"));
  auto* fresh = app.add_flag("--fresh", o.fresh, Tr("start the game anew, without asking"));
  resume->excludes(fresh);
  app.add_flag(
      "--no-transcript", o.no_transcript,
      Tr("write no automatic transcript of the session into Candil's folder for the game"));

  // Kept so that --import-progress can exclude it: one run either writes a progress zip or reads
  // one.
  auto* export_progress =
      app.add_option(
             "--export-progress", o.export_progress,
             Tr("write everything Candil keeps for the game (the autosave, the kept games, what a "
                "read-only game saved, the transcripts) into FILE.zip, to go on with it on another "
                "computer or in the page (see docs/progress-zip.md)"))
          ->type_name("FILE.zip");
  app.add_option("--import-progress", o.import_progress,
                 Tr("put the progress in FILE.zip back: into the player folder of GAME_DIR when "
                    "it is given (the same game, whatever its folder is called), else of the game "
                    "it was written for; a file newer here is replaced only if you say so; not "
                    "while the game is being played"))
      ->type_name("FILE.zip")
      ->excludes(export_progress);

  // Lasting preferences may come from the configuration file; what is about one run
  // only (a file to write, a tool to run, a fixed clock, a way to start) may not.
  for (const char* one_shot : {"GAME_DIR",
                               "--screenshot",
                               "--clock",
                               "--trace",
                               "--check",
                               "--transcript",
                               "--record",
                               "--replay",
                               "--test",
                               "--convert-picture",
                               "--keep-size",
                               "--keep-text-colours",
                               "--map",
                               "--words",
                               "--lsp",
                               "--info",
                               "--json",
                               "--verify",
                               "--preserve",
                               "--resume",
                               "--fresh",
                               "--explore",
                               "--explore-seconds",
                               "--explore-states",
                               "--explore-json",
                               "--explore-out",
                               "--coverage",
                               "--warp",
                               "--author",
                               "--export-progress",
                               "--import-progress"}) {
    // An option declared above but left out of this list can be set from candil.ini, so a new
    // option about one run only must be added here. CLI11 refuses a barred name found in the file:
    // `trace = x` there is an error, not a setting. The names must match the declarations, since
    // get_option throws for an unknown one.
    app.get_option(one_shot)->configurable(false);
  }
  // Stays empty when ConfigHome() throws. set_config then gets no default file, while --config
  // FILE still works.
  std::string config_file;
  try {
    config_file = (ConfigHome() / "candil" / "candil.ini").string();
  } catch (const std::runtime_error&) {
    // No home folder: no preferences to read, and the game still plays.
  }
  // A misspelt preference is said, not silently ignored.
  app.allow_config_extras(CLI::config_extras_mode::error);
  // The file is not marked as required, so a player without a candil.ini gets no error. The
  // pointer goes to OwnFileIni, which needs to know which option names the file.
  CLI::Option* config =
      app.set_config(
             "--config", config_file,
             Tr("read lasting preferences (ui, aspect, fullscreen, colours, allow-commands, "
                "deny-commands, library, ...) from FILE, one 'name = value' a line; the command "
                "line wins (default: $XDG_CONFIG_HOME/candil/candil.ini, when it exists)"))
          ->type_name("FILE");
  // A FIFO or a device put there by a sync program is not waited on: no preferences, and
  // the game plays.
  OwnFileIni::InstallOn(app, config, kMaxConfigurationBytes, [](const std::string& refusal) {
    // The refusal is printed and nothing more: exit_now is left unset, so this does not end the
    // program.
    std::cerr << "candil: " << refusal << "\n";
  });

  // Comes after the last declaration and before the parse, because --help is answered from the app
  // as it stands when parse meets it.
  TranslateHelpLabels(app);

  // The parse and the check of --clock share one try, so a bad time is reported in the same form
  // and with the same status as CLI11's own errors.
  try {
    app.parse(argc, argv);
    if (!clock_text.empty()) {
      // ParseTimeOfDay gives nothing for a text it cannot read. The ValidationError thrown for
      // that is a CLI::ParseError, so it lands in the second catch below and ends with status 2.
      o.clock = ParseTimeOfDay(clock_text);
      if (!o.clock)
        throw CLI::ValidationError("--clock", Fill(Tr("expected HH:MM:SS.hh: {}"), {clock_text}));
    }
  } catch (const CLI::ConfigError& e) {
    // CLI11 names the setting but not the file it stands in.
    const CLI::Option* config = app.get_config_ptr();
    // ConfigError derives from ParseError, so its handler has to stand first or the file's name
    // would not be printed. The option gives the path in use, be it from --config or the default.
    std::cerr << "candil: " << (config != nullptr ? config->as<std::string>() : config_file) << ": "
              << ConfigurationErrorText(e, app) << "\n";
    // A bad configuration file counts as a usage error and stops the run, even when the command
    // line itself is right.
    parsed.exit_now = 2;
    return parsed;
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {  // --help, --version
      // CLI11 reports --help and --version by throwing as well, with exit code 0. app.exit prints
      // the text that was asked for, on standard output.
      app.exit(e);
      parsed.exit_now = 0;
      return parsed;
    }
    std::cerr << "candil: " << CommandLineErrorText(e, app) << "\n"
              << Tr("Run candil --help for more information.") << "\n";
    // Set by hand: CLI11's own error codes are 100 and above, while the footer promises 2 for a
    // usage error.
    parsed.exit_now = 2;
    return parsed;
  }
  // What only makes sense beside another option, said as CLI11 says its own.
  auto refuse = [&](const std::string& message) {
    // Sets the status and returns a copy of `parsed`, so that each check below can print its
    // message and leave in one statement.
    std::cerr << "candil: " << message << "\n";
    parsed.exit_now = 2;
    return parsed;
  };
  // Counts the option instead of looking at its value, which is 60 by default: `--explore-seconds
  // 60` alone is refused too, while `--warp 12 --explore-seconds 5` passes.
  if (app.count("--explore-seconds") > 0 && !o.explore && o.warp.empty()) {
    return refuse(Tr("--explore-seconds needs --explore or --warp"));
  }
  // One of the three is enough. CLI11's needs() would ask for all of them together, so the rule is
  // checked by hand.
  if (!o.coverage.empty() && !o.explore && o.test.empty() && o.replay.empty()) {
    return refuse(Tr("--coverage needs --test, --replay or --explore"));
  }
  // --replay is not refused beside --warp; only the two modes that do not play the game for the
  // player are.
  if (!o.warp.empty() && (o.explore || !o.test.empty())) {
    return refuse(Tr("--warp plays the game: not with --explore or --test"));
  }
  // True for `candil .` as well, though game_dir is "." either way: naming the folder is what
  // counts, since the library is offered only when no GAME_DIR was given.
  o.game_dir_given = game_dir->count() > 0;
  o.keep_aspect = aspect == "on";
  o.scale_fit = scale == "fit";
  o.clear_font = font == "clear";
  o.high_contrast = contrast == "high";
  // The words were checked by IsMember, so the last branch is reached only when the option was not
  // given. "256" gives 256, "truecolor" gives 1 << 24 = 16777216, the number of 24-bit colours,
  // and no option gives 0.
  o.colours = colours == "16" ? 16 : colours == "256" ? 256 : colours == "truecolor" ? 1 << 24 : 0;
  // No else is needed: IsMember let through one of these four words at most, and without --ui the
  // field keeps kAuto.
  if (ui == "window") o.ui = UiChoice::kWindow;
  if (ui == "terminal") o.ui = UiChoice::kTerminal;
  if (ui == "plain") o.ui = UiChoice::kPlain;
  if (ui == "json") o.ui = UiChoice::kJson;
  return parsed;
}

}  // namespace candil
