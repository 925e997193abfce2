#include "frontends/commandline/CommandLine.h"

#include "db/Database.h"
#include "engine/ColumnLetters.h"
#include "engine/ImportError.h"
#include "engine/ImportManager.h"
#include "engine/LogManager.h"
#include "frontends/commandline/CommandLineOptions.h"
#include "saldo/Saldo.h"
#include "sources/FileParser.h"
#include "sources/SourceFileError.h"
#include "sources/definition/ImportDefinition.h"
#include "sources/settings/SettingsFile.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

namespace brugwerk {

namespace {

constexpr const char* ModeNotFound =
    "Er is een fout opgetreden tijdens het importeren. De juiste importmode kon niet gevonden worden.";

std::string Parameter(const std::vector<std::string>& parameters, std::size_t position) {
    return position <= parameters.size() ? parameters[position - 1] : std::string();
}

// The delimiter code of "-wbnst": a whole number, 1 without a value.
int DelimiterCode(const std::optional<std::string>& value) {
    if (!value || value->empty()) return 1;
    int code = 0;
    const char* end = value->data() + value->size();
    auto [last, error] = std::from_chars(value->data(), end, code);
    if (error != std::errc() || last != end) {
        throw ImportError("'" + *value + "' is geen geldige code voor het scheidingsteken (-wbnst).");
    }
    return code;
}

// The 1-based number of the worksheet named by "-wbnst"; the first when
// there is no name or no worksheet has it.
int WorksheetNumber(const std::string& file, const std::optional<std::string>& name) {
    if (!name || name->empty()) return 1;
    const std::vector<std::string> sheets = TFileParser::ListWorksheets(file);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i] == *name) return static_cast<int>(i) + 1;
    }
    return 1;
}

class Invocation {
public:
    Invocation(const std::vector<std::string>& parameters, TLogManager& log)
        : parameters_(parameters), log_(log) {}

    void Run() {
        log_.Log(LogMelding, "Applicatie gestart.");
        if (!saldo::IsInstalled()) {
            log_.Log(LogFout, "Saldo Business Connector is niet geïnstalleerd op deze computer. Installeer deze eerst.");
            return;
        }
        const std::string definitionFile = Parameter(parameters_, 1);
        std::error_code error;
        if (definitionFile.empty() || !std::filesystem::is_regular_file(definitionFile, error)) {
            log_.Log(LogFout, "Importdefinitie kan niet geopend worden omdat het bestand niet gevonden kan worden: " +
                                  definitionFile);
            return;
        }
        const std::string source = Parameter(parameters_, 3);
        const bool sourceIsFile = !source.empty() && std::filesystem::is_regular_file(source, error);
        const bool sourceIsDirectory = !source.empty() && std::filesystem::is_directory(source, error);
        if (!sourceIsFile && !sourceIsDirectory) {
            log_.Log(LogFout, "Bronbestand/directory kan niet gevonden worden: " + source);
            return;
        }
        options_ = ParseOptions(parameters_);

        try {
            definition_ = ReadImportDefinition(definitionFile);
            BuildMappingTable(definition_, mapping_);
            definition_.Mapping = &mapping_;
        } catch (const std::exception& reason) {
            log_.Log(LogFout, "Kan importdefinitie niet openen: " + definitionFile);
            // The line above names the file; this one says why.
            log_.Log(LogFout, reason.what());
            return;
        }

        OpenAdministration(Parameter(parameters_, 2));

        if (sourceIsDirectory) {
            for (const std::string& file : FilesToImport(source, options_.Extensions)) ImportFile(file);
        } else {
            ImportFile(source);
        }
    }

private:
    void OpenAdministration(const std::string& administration) {
        TSettingsFile settingsFile(DefaultSettingsLocation());
        settingsFile.ChooseAdministrationForCommandLine(settings_, administration);
        try {
            connection_ = std::make_unique<db::Connection>(settings_.WriteConnectionString,
                                                           db::Connection::OpenMode::Existing);
        } catch (const std::exception& error) {
            // The database layer's own text says neither what failed nor in
            // Dutch; the window shows the same words in this case.
            throw ImportError(std::string("Er is een fout opgetreden tijdens het verbinden met de database: ") +
                              error.what());
        }
        // Only an administration whose database opened is remembered for
        // the next start of the window.
        settingsFile.RememberAdministration(settings_, administration);
        TImportManager::SetConnection(settings_.AdministrationCode, settings_.UserName, settings_.Password,
                                      connection_.get());
    }

    void ImportFile(const std::string& file) {
        TImportData data;
        data.Action = definition_.Action;
        data.FirstRow = definition_.FirstRow;
        data.Mapping = &mapping_;
        for (const TMappingRow& row : mapping_.Rows) {
            if (row.VRIJVELD == 1) data.MappedFreeFields.push_back({row.SALDOVELD, row.VRIJVELDTABEL});
        }
        data.DateFormat = options_.DateFormat;
        data.ThousandSeparator = options_.ThousandSeparator;
        data.DecimalSeparator = options_.DecimalSeparator;
        data.FilterBlankRows = options_.FilterBlankRows;
        data.Log = &log_;

        const TMode mode = TImportManager::FindMode(definition_.ModeName);
        if (mode.ImportObject == nullptr) {
            log_.Log(LogFout, ModeNotFound);
            return;
        }

        TSourceGrid grid;
        std::vector<TSourceWarning> warnings;
        if (TFileParser::IsExcelFile(file)) {
            if (!TFileParser::IsExcelInstalled()) {
                log_.Log(LogFout, "Excel is niet geïnstalleerd op deze computer, het bronbestand kan daarom niet "
                                  "geopend worden.");
                return;
            }
            const int sheet = WorksheetNumber(file, options_.WorksheetOrDelimiter);
            TFileParser::LoadFile(grid, file, options_.FilterBlankRows, sheet, mode, ColumnLetters(), nullptr,
                                  nullptr, options_.DecimalSeparator, TReadLimits(), &warnings);
        } else if (TFileParser::IsCsvFile(file)) {
            TFileParser::LoadFile(grid, file, false, DelimiterCode(options_.WorksheetOrDelimiter), mode,
                                  ColumnLetters(), nullptr, nullptr, options_.DecimalSeparator, TReadLimits(),
                                  &warnings);
        } else {
            // An empty run would look like a file without rows.
            log_.Log(LogFout, "Het opgegeven bronbestand heeft een onbekend bestandsformaat: " + file);
            return;
        }
        for (const TSourceWarning& warning : warnings) log_.LogRow(LogWaarschuwing, warning.Text, warning.Row);
        data.Grid = &grid;
        TImportManager::RunImport(data, mode.ImportObject);
    }

    const std::vector<std::string>& parameters_;
    TLogManager& log_;
    TCommandLineOptions options_;
    TImportDefinitieContainer definition_;
    TMappingTable mapping_;
    TInstellingen settings_;
    std::unique_ptr<db::Connection> connection_;
};

// A scheduler may start the program with standard input, output or error
// closed. The next file opened would then take that number, and the console
// echo would be written into the log file. /dev/null opened for reading
// holds the number, and writing to it fails as writing to a closed stream
// does, so the console still reports its failure.
void ReserveStandardStreams() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int reserved = open("/dev/null", O_RDONLY);
        if (reserved != -1 && reserved != stream) close(reserved);   // a lower number was free after all
    }
}

// Logs the error that ended the invocation (as far as the log still works)
// and writes it to `errors`; gives the exit code 1.
int EndWithError(TLogManager* log, std::ostream& errors, const std::string& text) {
    TImportManager::SetConnection({}, {}, {}, nullptr);
    if (log != nullptr) {
        try {
            log->Log(LogFout, text);
        } catch (const std::exception&) {
            // The log itself failed; standard error still gets the text.
        }
    }
    errors << text << std::endl;
    return 1;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& parameters, std::ostream& errors) {
    ReserveStandardStreams();
    std::unique_ptr<TLogManager> log;
    try {
        log = std::make_unique<TLogManager>();
        Invocation(parameters, *log).Run();
        TImportManager::SetConnection({}, {}, {}, nullptr);
        // A "Fout" without a row number means something was not done (an end
        // condition, a file skipped, an administration that did not open):
        // a scheduled job must not see success. Failed rows alone give 0.
        if (log->PlainErrorCount() == 0) return 0;
        for (const std::string& text : log->PlainErrors()) errors << text << '\n';
        errors.flush();
        return 1;
    } catch (const std::bad_alloc&) {
        return EndWithError(log.get(), errors, "Er is onvoldoende geheugen om de import uit te voeren.");
    } catch (const std::exception& error) {
        return EndWithError(log.get(), errors, error.what());
    }
}

}  // namespace brugwerk
