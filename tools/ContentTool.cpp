/*
 * Parses the command line into one Command and a set of shared options, runs that command on the
 * given paths in order and reports what came of it. Run rejects paths that are missing or of the
 * wrong kind, and Process maps the command to the Encoder's folder or single-file calls. The
 * entries that come back go through the report lambda into a Tally and, depending on the mode,
 * onto an output line. The summary and the exit status are both taken from that Tally. The key
 * file has to be read before the Encoder is built, because the settings are handed to its
 * constructor.
 */
#include "tools/ContentTool.h"

#include "VantorelContentLib/Encoder.h"
#include "platform/engine/Json.h"
#include "tools/JsonLine.h"
#include "tools/ProgressBar.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace tools {

namespace fs = std::filesystem;
using VantorelContentLib::AssetData;
using VantorelContentLib::Encoder;
using VantorelContentLib::EncoderSettings;

namespace {

enum class Command { List, Encode, Decode, Status, Recover };

struct Tally {
    std::size_t files = 0, encoded = 0, plain = 0, changed = 0, skipped = 0, failed = 0;

    void Add(const AssetData& entry) {
        ++files;
        if (entry.error) {
            ++failed;
            return;
        }
        // Two independent pairs are counted for an entry that did not fail. An encoded file that
        // Encode left alone raises both skipped and encoded, and SummaryLine then prints only the
        // pair that suits the command.
        ++(entry.ignored ? skipped : changed);
        ++(entry.encoded ? encoded : plain);
    }
};

// The leading word is padded to eight characters in each format, so paths line up below each
// other: "plain" gets three extra spaces. List and Status also put the size, right-aligned to
// twelve, before the path.
std::string EntryLine(Command command, const AssetData& entry) {
    if (entry.error) {
        std::string line = fmt::format("FAILED   {}: {}", entry.filePath,
                                       entry.errorReason.empty() ? "input/output error" : entry.errorReason);
        // Only a journal left behind needs a roll-back; a failure that was rolled back does not.
        if (command != Command::Recover && VantorelContentLib::BasePlatformEncoder::hasInterruptedOperation(entry.filePath))
            line += " (interrupted operation: run `tidewander-content recover`)";
        return line;
    }
    switch (command) {
        case Command::List:
        case Command::Status:
            return fmt::format("{:<8} {:>12} {}", entry.encoded ? "encoded" : "plain", entry.size, entry.filePath);
        case Command::Encode:
            if (!entry.ignored) return fmt::format("encoded  {}", entry.filePath);
            // An ignored entry carries no reason of its own, so its state supplies one: if it is
            // encoded there was nothing to do, otherwise it is reported as too short. Decode reads
            // the same flag the other way round.
            return fmt::format("skipped  {} ({})", entry.filePath, entry.encoded ? "already encoded" : "too short");
        case Command::Decode:
            if (!entry.ignored) return fmt::format("decoded  {}", entry.filePath);
            return fmt::format("skipped  {} ({})", entry.filePath, entry.encoded ? "too short" : "not encoded");
        case Command::Recover:
            return fmt::format("restored {} ({})", entry.filePath, entry.encoded ? "encoded" : "plain");
    }
    // The switch handles each enumerator, so this is reached only by a value outside the enum.
    return {};
}

std::string SummaryLine(Command command, const Tally& t) {
    switch (command) {
        case Command::List:
        case Command::Status:
            return fmt::format("{} files: {} encoded, {} plain, {} failed", t.files, t.encoded, t.plain, t.failed);
        case Command::Encode:
            return fmt::format("{} files: {} encoded, {} skipped, {} failed", t.files, t.changed, t.skipped, t.failed);
        case Command::Decode:
            return fmt::format("{} files: {} decoded, {} skipped, {} failed", t.files, t.changed, t.skipped, t.failed);
        case Command::Recover:
            return fmt::format("{} interrupted operations rolled back, {} failed", t.files - t.failed, t.failed);
    }
    return {};
}

// The key file holds the 16 key bytes as they are (any byte values), optionally followed by one
// line ending ("\n", "\r\n" or "\r").
std::optional<std::string> ReadKeyFile(const std::string& path, std::string& problem) {
    // Binary mode keeps the key bytes unchanged on platforms that translate line endings in text
    // mode.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = fmt::format("cannot read the key file {}", path);
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file leaves the string empty, and the size check below turns that into a problem
    // message.
    text << in.rdbuf();
    std::string key = text.str();
    // The total length decides whether a line ending is present, because a key may itself end in
    // such a byte. Sixteen bytes ending in "\n" are kept whole, seventeen ending in "\n" lose one
    // byte, and eighteen ending in "\n\n" match neither case and are refused.
    if (key.size() == 18 && key.ends_with("\r\n"))
        key.resize(16);
    else if (key.size() == 17 && (key.back() == '\n' || key.back() == '\r'))
        key.resize(16);
    if (key.size() != 16) {
        problem = fmt::format("the key file {} must hold exactly 16 bytes", path);
        return std::nullopt;
    }
    return key;
}

// Runs the command on one existing file or folder. A folder operation draws its progress on
// `progressTerminal` when there is one.
std::vector<AssetData> Process(Encoder& encoder, Command command, const std::string& path,
                               const std::vector<std::string>& extensions, std::ostream* progressTerminal) {
    std::error_code error;
    // With an error code the query does not throw; a path that cannot be examined counts as no
    // folder and takes the single-file route below.
    if (fs::is_directory(path, error)) {
        std::optional<ProgressBar> bar;
        if (progressTerminal && command != Command::Recover) {
            bar.emplace(*progressTerminal, path);
            // The handler refers to the local bar, while the encoder lives on for the next path.
            // It is therefore taken away again below, before the bar is destroyed.
            encoder.setProgressHandler([&bar](std::size_t done, std::size_t total) { bar->Show(done, total); });
        }
        std::vector<AssetData> entries;
        switch (command) {
            case Command::List:
            case Command::Status: entries = encoder.listAssets(path, extensions); break;
            case Command::Encode: entries = encoder.encodeAssets(path, extensions); break;
            case Command::Decode: entries = encoder.decodeAssets(path, extensions); break;
            case Command::Recover: entries = encoder.recoverAssets(path); break;
        }
        encoder.setProgressHandler(nullptr);
        return entries;
    }
    if (command == Command::Recover) return encoder.recoverAssets(path);
    // The roll-back has to come before describeFile, so that the entry passed to encodeAsset or
    // decodeAsset describes the file as it is afterwards.
    if (command == Command::Encode || command == Command::Decode) encoder.recoverAssets(path);
    // The extension list is not consulted on this route: a file named directly is handled whatever
    // its type.
    AssetData entry = encoder.describeFile(path);
    if (command == Command::Encode) entry = encoder.encodeAsset(entry);
    if (command == Command::Decode) entry = encoder.decodeAsset(entry);
    return {entry};
}

}  // namespace

int ContentTool::Run(int argc, const char* const* argv) {
    CLI::App app{"Lists, encodes, decodes and checks protected media files and folders.", "tidewander-content"};
    app.require_subcommand(1, 1);
    std::vector<std::string> paths, extensions;
    std::string keyFile;
    bool json = false, android = false;
    // hardware_concurrency() may return 0 when the number is unknown, so at least one thread is
    // used.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());

    // The starting value is only a placeholder, since the callback of the chosen subcommand
    // replaces it during parsing.
    Command command = Command::List;
    struct CommandInfo {
        const char* name;
        const char* help;
        Command command;
    };
    const CommandInfo commands[] = {
        {"list", "list files with their state", Command::List},
        {"encode", "encode plain files in place", Command::Encode},
        {"decode", "decode encoded files in place", Command::Decode},
        {"status", "count encoded, plain and failed files", Command::Status},
        {"recover", "roll back operations a crash interrupted", Command::Recover},
    };
    // The subcommands all bind their options to the same variables. That works because exactly one
    // subcommand is accepted per run.
    for (const CommandInfo& info : commands) {
        CLI::App* sub = app.add_subcommand(info.name, info.help);
        sub->add_option("paths", paths, "files and folders (folders recursively)")->required();
        // Each --ext takes a single argument, so in "encode --ext mp4,mp3 folder" the folder
        // remains a path instead of being taken as a third type.
        sub->add_option("--ext", extensions, "file types to handle, repeatable or comma-separated (default: mp4 and mp3)")
            ->delimiter(',')
            ->allow_extra_args(false);
        sub->add_flag("--json", json, "one JSON object per file on standard output");
        sub->add_option("--key-file", keyFile, "file holding the 16-byte scrambling key")->check(CLI::ExistingFile);
        sub->add_option("-j,--threads", threads, "files processed at once in a folder")->check(CLI::Range(1u, 256u));
        sub->add_flag("--android", android, "use the Android encoder variant");
        sub->callback([&command, c = info.command] { command = c; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, but exit() returns 0 for it, so it ends
        // as ExitDone while real parse errors become ExitBadUsage.
        return app.exit(e, out_, err_) == 0 ? ExitDone : ExitBadUsage;
    }

    EncoderSettings settings;
    if (!keyFile.empty()) {
        std::string problem;
        auto key = ReadKeyFile(keyFile, problem);
        if (!key) {
            err_ << "tidewander-content: " << problem << "\n";
            return ExitBadUsage;
        }
        settings.encryptionKey = *key;
    }
    Encoder encoder(android, settings);
    encoder.setThreadCount(threads);

    Tally tally;
    // In text mode Status prints only the failed entries and leaves the rest to the summary. With
    // --json each entry is printed, whatever the command.
    auto report = [&](const AssetData& entry) {
        tally.Add(entry);
        // JsonLine writes any bytes of a name, so no entry can end the report.
        if (json)
            out_ << JsonLine(engine::Json(entry)) << "\n";
        else if (command != Command::Status || entry.error)
            out_ << EntryLine(command, entry) << "\n";
    };

    std::ostream* progressTerminal = progressOnTerminal_ ? &err_ : nullptr;
    for (const std::string& path : paths) {
        std::error_code error;
        // status() follows symbolic links, so a link to a folder is treated as a folder. If the
        // query itself fails, the type is unknown and exists() is false, which leads to the same
        // message as a missing path.
        fs::file_status type = fs::status(path, error);
        if (!fs::exists(type)) {
            err_ << "tidewander-content: no such file or folder: " << path << "\n";
            // A rejected path makes the exit status ExitSomeFailed, but the remaining paths are
            // still processed.
            ++tally.failed;
            continue;
        }
        // A FIFO or a device would block the tool or is no media file.
        if (!fs::is_directory(type) && !fs::is_regular_file(type)) {
            err_ << "tidewander-content: not a regular file or folder: " << path << "\n";
            ++tally.failed;
            continue;
        }
        // Process has returned, and its progress bar has been cleared, before the first entry is
        // printed, so the two do not mix on a terminal.
        for (const AssetData& entry : Process(encoder, command, path, extensions, progressTerminal))
            report(entry);
    }
    (json ? err_ : out_) << SummaryLine(command, tally) << "\n";
    // In JSON mode the summary went to the error stream, which leaves only JSON lines on standard
    // output.
    return tally.failed > 0 ? ExitSomeFailed : ExitDone;
}

}  // namespace tools
