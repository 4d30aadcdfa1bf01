#pragma once
// Keys of the generated text and sound tables: a row's key is its parts joined with ":", and a
// group of rows is every key that, with ":" appended, starts with the group's parts each followed
// by ":". Rows keep the order the table lists them in.
#include <concepts>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace table_key {

inline std::string Text(std::string_view part) {
    return std::string(part);
}
template <class N>
requires std::integral<N> || std::floating_point<N> std::string Text(N part) {
    return std::to_string(part);
}

// Tem("Common", "bg") and Tem("Common:bg") name the same row.
template <class First, class... Rest>
std::string Join(const First& first, const Rest&... rest) {
    std::string key = Text(first);
    ((key += ":", key += Text(rest)), ...);
    return key;
}

template <class... Parts>
std::string GroupPrefix(const Parts&... parts) {
    std::string prefix;
    ((prefix += Text(parts), prefix += ":"), ...);
    return prefix;
}

}  // namespace table_key

// Rows by key, in the order they were added.
template <class Row>
class TableRows {
  public:
    void Add(Row row) {
        index_[row.key] = rows_.size();
        rows_.push_back(std::move(row));
    }
    const Row* Find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &rows_[it->second];
    }
    std::vector<const Row*> Group(std::string_view prefix) const {
        std::vector<const Row*> found;
        for (const Row& row : rows_)
            if ((row.key + ":").starts_with(prefix)) found.push_back(&row);
        return found;
    }
    size_t size() const { return rows_.size(); }
    const std::vector<Row>& rows() const { return rows_; }

  private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> index_;
};

// Tem and Lis of a table class whose static Dic() gives its rows.
template <class Row>
class KeyedTable {
  public:
    template <class... Keys>
    static const Row* Tem(const Keys&... keys) {
        return Row::Dic().Find(table_key::Join(keys...));
    }
    template <class... Keys>
    static std::vector<const Row*> Lis(const Keys&... keys) {
        return Row::Dic().Group(table_key::GroupPrefix(keys...));
    }
};
