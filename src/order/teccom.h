#pragma once

#include "link/serverlink.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The TecCom inquiry (request 412): can the supplier deliver an article
// that is not in stock, how many pieces, and until when an order still goes
// out by night express or parcel service. Everything behind 412 is the
// server's; here are the lines it is asked with and what its answer means.
namespace Teccom {

// The result codes of an inquiry besides the transport's own.
constexpr int confirmedCode = 0;
constexpr int notAllowedCode = -1;
constexpr int noSupplierStockCode = -2;
constexpr int connectionBrokeCode = -111;

struct Answer {
    int code = notAllowedCode;
    QString ergebnis;  // result text
    QString nexZeit;   // latest order time for night express
    QString paketZeit; // latest order time for parcel service
    int confirmed = 0;
};

// What the SOAP call carries in before the server replaces it.
QString soapPresetMessage();

// Parameter lines after the request code.
QStringList requestLines(const QString& artikel, const QString& wunschmenge, const QDate& datum);
// The answer for a desired quantity; tcp makes the words of a broken
// connection a -111.
Answer evaluate(const LinkAnswer& answer, int iWunschmenge, bool tcp);
// The express flag is off.
Answer notAllowed();

// The date the supplier is asked for: the server's date, the next day from
// 16:00 on, and for articles of feeder "3" (with the server setting on)
// further on past the weekend. Without a server time, today and hour 0.
QDate inquiryDate(const std::optional<QDateTime>& serverTime, const QDate& today, bool articleFound,
                  const QString& einspeiser, bool dateRuleOn);

// "dd.mm.yyyy 18:30:00" -> "18:30"; a time without ":" gives a null text.
QString orderTime(const QString& time);
// A failure text loses its leading message number "ORA-20001" and the one
// character after it.
QString withoutOraNumber(const QString& text);

// The inquiry in the calling thread (the warehouse-order conversion):
// today's date, the usual bracket around the request.
Answer TeccomAnfrage(ServerLink& link, bool expressFlag, const QString& artikel, const QString& wunschmenge,
                     int iWunschmenge, const QDate& datum);

} // namespace Teccom
