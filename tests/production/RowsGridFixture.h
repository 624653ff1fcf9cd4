#pragma once
// The material grid as plain rows of values, for the rules that work on it: the bill-of-materials
// rows loaded from the fixture's database, or rows written by a test. A copied row keeps its
// numbers exactly, as the screen's grid does.
#include <QStringList>
#include <QVariantList>
#include <cmath>

#include "data/ModDB.h"
#include "rules/production/MaterialGrid.h"

namespace mes::test {

class RowsGrid : public material::Grid {
 public:
  // The material grid's columns, in its order; a test may add columns of its own after them.
  static QStringList materialColumns() {
    using namespace material;
    return {kProductCode, kCarName, kKind,  kPumbun, kRevNo, kProductName,
            kUsage,       kLotNo,   kLotStock, kInput, kUnit, kComputed};
  }
  explicit RowsGrid(QStringList columns = materialColumns()) : columns_(std::move(columns)) {}

  QList<QVariantList> rows;
  int active = 0;

  // A material row with what the lot rules read; every other column empty.
  QVariantList row(const QString& material, const QString& usage, const QString& lot = material::kNoLot,
                   double stock = 0, double input = 0, const QString& unit = QStringLiteral("EA")) const {
    QVariantList r(columns_.size(), QString());
    r[col(material::kProductCode)] = material;
    r[col(material::kUsage)] = usage;
    r[col(material::kLotNo)] = lot;
    r[col(material::kLotStock)] = stock;
    r[col(material::kInput)] = input;
    r[col(material::kUnit)] = unit;
    r[col(material::kComputed)] = input;
    return r;
  }

  int rowCount() const override { return int(rows.size()); }
  bool hasColumn(const QString& c) const override { return columns_.contains(c); }
  QString text(const QString& c, int r) const override { return cell(c, r).toString(); }
  double value(const QString& c, int r) const override { return cell(c, r).toDouble(); }
  void setText(const QString& c, int r, const QString& t) override { rows[r - 1][col(c)] = t; }
  void setValue(const QString& c, int r, double v) override { rows[r - 1][col(c)] = v; }
  void copyRowBelow(int r, const QString& blank) override {
    QVariantList copy = rows[r - 1];
    copy[col(blank)] = QString();
    rows.insert(r, copy);
    active = r + 1;
  }
  void load(const QString& product) {
    Recordset rs;
    rows.clear();
    if (gfOpenRS(material::bomQuery(product), rs, QStringLiteral("test")))
      for (const QVariantList& row : rs.rows()) rows.append(row);
  }
  // "material lot input" per row, the input cut to whole units.
  QStringList lots() const {
    using namespace material;
    QStringList l;
    for (int r = 1; r <= rowCount(); ++r)
      l << text(kProductCode, r) + " " + text(kLotNo, r) + " " +
               QString::number(std::floor(value(kInput, r) + 0.0));
    return l;
  }

 private:
  int col(const QString& id) const { return int(columns_.indexOf(id)); }
  QVariant cell(const QString& c, int r) const { return rows[r - 1][col(c)]; }
  QStringList columns_;
};

}  // namespace mes::test
