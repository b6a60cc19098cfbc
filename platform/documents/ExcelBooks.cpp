/*
 * Makes books as raw pointers that the caller frees with release(); only newXmlBook goes through
 * the replaceable maker.
 */
#include "ExcelBooks.h"

#include "CXlsBook.h"
#include "CXlsxBook.h"

namespace ExcelBooks {
namespace {
BookMaker &xmlMaker()
{
    static BookMaker s_fnMaker;
    return s_fnMaker;
}
} // namespace

IExcelBook *newXlsBook()
{
    return new CXlsBook;
}

IExcelBook *newXmlBook()
{
    return xmlMaker() ? xmlMaker()() : new CXlsxBook;
}

void setXmlBookMaker(BookMaker fnMaker)
{
    xmlMaker() = std::move(fnMaker);
}

} // namespace ExcelBooks
