// The item list of a QListWidget as the listing's lines.
#pragma once

#include <string_view>
#include <utility>

#include <QString>
#include <QStringList>

#include "listing/EquinoxComparison.h"

class QListWidget;

// Writes lines into a QListWidget; BeginUpdate and EndUpdate suspend and
// resume its repainting, so a batch of additions repaints it once. Nested
// BeginUpdate calls need as many EndUpdate calls. The n-th line added gets
// the n-th of ToolTips, where there is one.
class TListBoxItems final : public listing::TLines {
 public:
  explicit TListBoxItems(QListWidget& ListBox, QStringList ToolTips = {})
      : ListBox(ListBox), ToolTips(std::move(ToolTips)) {}

  void Clear() override;
  void BeginUpdate() override;
  void Add(std::u16string_view Line) override;
  void EndUpdate() override;

 private:
  QListWidget& ListBox;
  QStringList ToolTips;
  int UpdateCount = 0;
};

// The text of the selected items of ListBox, in list order, joined by "\n";
// empty when nothing is selected.
QString SelectedText(const QListWidget& ListBox);
