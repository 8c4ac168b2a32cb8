#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

struct DesignPlaces;

// Why a key=value settings file cannot be trusted, in German and naming the file: it is empty, is
// not text, has no key=value line, or lacks most of the keys it should have. Empty when it is sound.
QString settingsFileProblem(const QString& path, const QStringList& expectedKeys);

// The problems of the shop's design.dat (when it has one), globals.dat and fields.dat, and of the
// design template's design.dat. Missing shop files are no problem here.
QStringList shopSettingsProblems(const DesignPlaces& places, const QString& design, const QString& emptyTemplateDir);

// Gives the shop the template's values again for each damaged file: the shop's own design.dat goes
// aside (the template's design applies), globals.dat and fields.dat come from the empty shop
// template. Damaged files are renamed, never deleted. A damaged design template cannot be mended
// from here: false with its problem.
bool restoreShopSettings(const DesignPlaces& places, const QString& design, const QString& emptyTemplateDir,
                         QString* error);

// At the opening of the current shop: reports its damaged settings files and asks whether the
// template's values are to be restored (default: no, so an unattended run keeps the files and its
// generation stops). True when files were restored and the design is to be loaded again.
bool offerShopSettingsRestore();

// The run's refusal for damaged settings files.
QString damagedSettingsRunText(const QStringList& problems);

} // namespace ladora
