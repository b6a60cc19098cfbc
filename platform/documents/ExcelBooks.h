#pragma once

#include <functional>

class IExcelBook;

// Makers of new, empty books. Tests may put a fake in place of the .xlsx maker.
namespace ExcelBooks {

IExcelBook *newXlsBook();
IExcelBook *newXmlBook();

using BookMaker = std::function<IExcelBook *()>;
// An empty maker restores the real one.
void setXmlBookMaker(BookMaker fnMaker);

} // namespace ExcelBooks
