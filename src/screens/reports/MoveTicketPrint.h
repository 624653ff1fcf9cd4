#pragma once
// The part identification tag on paper: one painter for the two tags side by side on an A4
// landscape page, used alike by the PDF, the printer and the print preview; and the button of
// the production list that checks the run, writes the work table and puts the tag out.
#include <QString>

#include "rules/reports/MoveTicket.h"

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace mes::reports {

// Paints both tags in twips (1440 to the inch) from the painter's origin; the caller scales
// the painter to its device.
void paintTicket(QPainter& painter, const TicketData& ticket);
// Sets the device to A4 landscape without margins and paints the tag on its page.
bool paintTicketPage(QPagedPaintDevice& device, const TicketData& ticket);

// What became of a ticket.
enum class TicketOutcome {
  Out,        // printed, or kept as a PDF
  Cancelled,  // the worker closed the preview or the print dialog without printing
  NotMade,    // refused, or the page could not be made; the worker has been told why
};

// Where a tag goes.
class TicketOutput {
 public:
  virtual ~TicketOutput() = default;
  virtual TicketOutcome output(const TicketData& ticket) = 0;
};

// A PDF file at a path.
class PdfTicketOutput : public TicketOutput {
 public:
  explicit PdfTicketOutput(QString path) : path_(std::move(path)) {}
  TicketOutcome output(const TicketData& ticket) override;

 private:
  QString path_;
};

// The installed printer through the print preview, from which the worker prints or which he
// closes; where the panel has no printer, a PDF in the program folder's "tickets" folder, and
// its name shown.
class PrinterTicketOutput : public TicketOutput {
 public:
  explicit PrinterTicketOutput(QWidget* parent) : parent_(parent) {}
  TicketOutcome output(const TicketData& ticket) override;

 protected:
  // Whether the panel has a printer installed.
  virtual bool hasPrinter() const;

 private:
  QWidget* parent_;
};

// "공정이동표 출력" of the production list for that row: the tag when the run may have one.
TicketOutcome printMoveTicket(const MoveTicketRow& row, TicketOutput& output);

}  // namespace mes::reports
