#pragma once
// The libraries' headers and Qt Test's, for the test programs.
#include "pch.h"
#include <QTest>
#include <QSignalSpy>
