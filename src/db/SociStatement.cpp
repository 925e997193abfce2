/*
 * Runs prepared SQL through SOCI for backends other than SQLite and returns every field as text.
 * PrepareSoci builds a SociStatement whose constructor binds one string and indicator per
 * positional parameter, plus a dynamic soci::row when a result set is expected, and then prepares
 * the statement once. Each Run overwrites those bound buffers in place and executes. Next fetches
 * further records into the same row, and Column converts each field according to the SOCI type it
 * reports. SOCI errors are rethrown as db Error carrying the library's text.
 */
#include "db/Database.h"
#include "db/Statement.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <soci/soci.h>

namespace db::detail {

namespace {

// Formats a double so that it reads back to the same value.
std::string DoubleText(double value) {
    // std::to_chars without a format gives the shortest text that parses back to the same double,
    // so 0.1 becomes "0.1" rather than seventeen digits.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DateText(const std::tm& date) {
    char buffer[80];   // room for any int in every field
    // A value with no time of day is written as a date only; otherwise the time, to the second,
    // follows after a blank.
    if (date.tm_hour == 0 && date.tm_min == 0 && date.tm_sec == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.tm_year + 1900, date.tm_mon + 1,
                      date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec);
    }
    return buffer;
}

class SociStatement final : public Statement {
public:
    SociStatement(soci::session& session, const ParsedSql& sql, bool withResult)
        : values_(sql.Parameters.size()), indicators_(sql.Parameters.size(), soci::i_null), statement_(session) {
        try {
            statement_.alloc();
            for (std::size_t i = 0; i < values_.size(); ++i) {
                // Registration order fixes the positions: values_[i] feeds the (i+1)-th
                // placeholder.
                statement_.exchange(soci::use(values_[i], indicators_[i]));
            }
            // Only statements that expect a result bind the row; without it, execute produces no
            // fields.
            if (withResult) statement_.exchange(soci::into(row_));
            statement_.prepare(sql.Text);
            statement_.define_and_bind();
        } catch (const soci::soci_error& error) {
            throw Error(error.what());
        }
    }

    bool Run(const Values& values) override {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            // value_or fills the buffer even for NULL, and only the indicator marks it as NULL.
            // values must hold at least as many entries as there are parameters.
            values_[i] = values[i]->value_or(std::string());
            indicators_[i] = values[i]->has_value() ? soci::i_ok : soci::i_null;
        }
        try {
            // With true, execute also fetches the first record when a row is bound, so the return
            // value tells whether one exists.
            return statement_.execute(true);
        } catch (const soci::soci_error& error) {
            throw Error(error.what());
        }
    }

    bool Next() override {
        try {
            return statement_.fetch();
        } catch (const soci::soci_error& error) {
            throw Error(error.what());
        }
    }

    std::vector<std::string> ColumnNames() override {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < row_.size(); ++i) names.push_back(row_.get_properties(i).get_name());
        return names;
    }

    std::optional<std::string> Column(std::size_t column) override {
        if (row_.get_indicator(column) == soci::i_null) return std::nullopt;
        try {
            // Each SOCI data type is read with its matching C++ type and turned into text; a type
            // not listed falls through to nullopt.
            switch (row_.get_properties(column).get_data_type()) {
            case soci::dt_string:
            case soci::dt_xml:
            case soci::dt_blob:
                return row_.get<std::string>(column);
            case soci::dt_double:
                return DoubleText(row_.get<double>(column));
            case soci::dt_integer:
                return std::to_string(row_.get<int>(column));
            case soci::dt_long_long:
                return std::to_string(row_.get<long long>(column));
            case soci::dt_unsigned_long_long:
                return std::to_string(row_.get<unsigned long long>(column));
            case soci::dt_date:
                return DateText(row_.get<std::tm>(column));
            }
        } catch (const std::exception& error) {
            // Catches std::exception rather than soci_error, so a type mismatch in row_.get also
            // becomes an Error.
            throw Error(error.what());
        }
        return std::nullopt;
    }

    long long RowsTouched() override {
        try {
            return statement_.get_affected_rows();
        } catch (const soci::soci_error& error) {
            throw Error(error.what());
        }
    }

    // Nothing is released here; the next Run re-executes the same statement.
    void Reset() override {}

private:
    // Bound by reference, so declared before (and destroyed after) the
    // statement; sized once, never reallocated.
    soci::row row_;
    std::vector<std::string> values_;
    std::vector<soci::indicator> indicators_;
    soci::statement statement_;
};

}  // namespace

std::unique_ptr<Statement> PrepareSoci(soci::session& session, const ParsedSql& sql, bool withResult) {
    return std::make_unique<SociStatement>(session, sql, withResult);
}

}  // namespace db::detail
