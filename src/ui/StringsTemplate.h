#pragma once
// The text table of the dress-up screens: one row per key, holding the text in the configured
// language. The rows are filled on first use; the language is read once.
#include <string>
#include <vector>

#include "ui/TableKey.h"

class StringsTemplate {
  public:
    std::string key;
    std::string text;

    static TableRows<StringsTemplate> msData;
    static bool msIsInit;

    static const TableRows<StringsTemplate>& Dic();
    // Tem("Close"): the row with that key, or nullptr.
    template <class... Keys>
    static const StringsTemplate* Tem(const Keys&... keys) {
        return Dic().Find(table_key::Join(keys...));
    }
    template <class... Keys>
    static std::vector<const StringsTemplate*> Lis(const Keys&... keys) {
        return Dic().Group(table_key::GroupPrefix(keys...));
    }
};
