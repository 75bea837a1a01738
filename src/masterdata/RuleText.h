#pragma once
// The text of a company rule (制度) as the rules window edits and prints it:
// Qt rich text. A rule written as RTF by an older program is shown as its
// plain text.

#include <QString>

namespace cc::masterdata {

bool isRtf(const QString& stored);
// The plain text of an RTF document (control words and groups such as the
// font table dropped, \par as a line break, \'hh as code page 936 bytes).
QString rtfToPlainText(const QString& rtf);
// A stored rule as rich text for the text box and the report.
QString ruleHtml(const QString& stored);

}  // namespace cc::masterdata
