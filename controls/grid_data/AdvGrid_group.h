// Grouping's plan: where the group header and summary rows go among the data rows, worked out in one pass
// over the grouped column's texts, so that the grid moves every row once.
#pragma once

#include <QString>

#include <vector>

// The rows after grouping, in order: each is a data row (its index among the old data rows), a group
// header or a summary row.
struct TGroupLayout {
    static constexpr int Header = -1;
    static constexpr int Summary = -2;
    std::vector<int> Rows;
    // Per group: the header's place in Rows, the data rows under it and its value.
    struct TGroup {
        int HeaderAt;
        int DataRows;
        QString Value;
    };
    std::vector<TGroup> Groups;
    // Places of the summary rows in Rows.
    std::vector<int> Summaries;
    int NewRows() const { return static_cast<int>(Groups.size() + Summaries.size()); }
};

// The text before every group: a first row holding exactly it starts no group of its own.
QString groupSentinel();

// Runs of equal texts become groups, each under a header row and, with Summary, followed by a summary row.
// Rows before the first run (those holding the sentinel) stay outside every group; with Summary a summary
// row follows them when a group comes after.
TGroupLayout PlanGroups(const std::vector<QString>& Keys, bool Summary);
// The same over texts that stay where they are while the plan is made.
TGroupLayout PlanGroupsByRef(const std::vector<QStringView>& Keys, bool Summary);
