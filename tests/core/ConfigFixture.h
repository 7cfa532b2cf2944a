/*
 * Gives the test suites built on it a temporary configuration folder and a known language setting,
 * put in place before each test and undone after it.
 */
#pragma once

#include "core/LoadSave.h"

#include "support/LanguageSetting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh configuration folder and a language setting under the test's control.
class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Code that asks for the default folder now gets the temporary one.
        qputenv("OMNIVEL_CONFIG_DIR", dir.path().toLocal8Bit());
        setLanguage(-1);
    }
    void TearDown() override
    {
        qunsetenv("OMNIVEL_CONFIG_DIR");
        setLanguage(-1);
    }

    static void setLanguage(int language) { SetLanguageSetting(language); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};
