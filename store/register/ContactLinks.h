#pragma once

#include "store/register/Records.h"

#include <QUrl>

// The links that hand a reader's contact details to the programs of the desktop. The
// stored text is the link's path, whatever it holds: "?", "#", "&" and "%" in it are
// percent-encoded, so it never adds a query, a fragment or a parameter; characters a link
// cannot carry as they stand (blanks, Polish letters) are percent-encoded in UTF-8.

// "gg:" and the GG number in decimal.
QUrl GgLink(int32_t ggNumber);
// "skype:" and the Skype name.
QUrl SkypeLink(const TReaderRecord& reader);
// "mailto:", the e-mail address and the fixed reminder subject and body.
QUrl EmailLink(const TReaderRecord& reader);
