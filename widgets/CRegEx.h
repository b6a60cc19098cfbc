#pragma once

#include "CUniteBase.h"
#include "StringConversion.h"

#include <boost/exception/exception.hpp>
#include <boost/regex.hpp>

#include <string>
#include <vector>

// Runs an expression over a text and returns every match with its groups.
// Failures of the expression library end in the error text, never in the caller.
template <typename TString, typename TRegex, typename TMatch>
class CRegEx : public CUniteBase
{
public:
    using Row = std::vector<TString>;

    // One row per match: the whole match, then every group (empty when it took no
    // part). True when there was a match. An empty pattern or text stands for the
    // default one. A match of nothing does not stall the search: the next one
    // starts a character further.
    bool fetchAll(std::vector<Row> &rows, TString strPattern, TString strText)
    {
        rows.clear();
        if ((strPattern.empty() && m_strDefaultPattern.empty()) || (strText.empty() && m_strDefaultText.empty()))
            return false;
        if (strPattern.empty())
            strPattern = m_strDefaultPattern;
        if (strText.empty())
            strText = m_strDefaultText;
        try {
            const TRegex expression(strPattern, boost::regex_constants::normal);
            using Iterator = boost::regex_iterator<typename TString::const_iterator, typename TRegex::value_type, typename TRegex::traits_type>;
            for (Iterator it(strText.cbegin(), strText.cend(), expression), end; it != end; ++it) {
                const TMatch &match = *it;
                Row row;
                row.reserve(match.size());
                for (std::size_t i = 0; i < match.size(); ++i)
                    row.push_back(match[static_cast<int>(i)].matched ? match[static_cast<int>(i)].str() : TString());
                rows.push_back(std::move(row));
            }
        } catch (const boost::regex_error &e) {
            setErrorText(L"fetch boost::bad_expression %s", exceptionText(e));
            rows.clear();
            return false;
        } catch (const boost::exception &) {
            setErrorText(L"boost::exception %s", gbkToWide(__PRETTY_FUNCTION__));
            rows.clear();
            return false;
        }
        return !rows.empty();
    }

private:
    TString m_strDefaultText;
    TString m_strDefaultPattern;
};

// The one instantiation the program uses: wide text, default traits.
using CWideRegEx = CRegEx<std::wstring, boost::wregex, boost::wsmatch>;
