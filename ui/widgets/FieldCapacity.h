#pragma once

class QLineEdit;

// An edit that fills a record's text holds at most what the field stores, so nothing is cut
// after it was shown as accepted: typing past the capacity is refused, a paste is cut to
// it, and a tooltip at the edit says so.
void HoldAtMost(QLineEdit& edit, int capacity);
