#pragma once
// The text table of the dress-up screens: one row per key, holding the text in the configured
// language. The rows are filled on first use; the language is read once. Tem("Close") finds a row.
#include <string>
#include <vector>

#include "ui/TableKey.h"

class StringsTemplate : public KeyedTable<StringsTemplate> {
  public:
    std::string key;
    std::string text;

    static TableRows<StringsTemplate> msData;
    static bool msIsInit;

    static const TableRows<StringsTemplate>& Dic();
};
