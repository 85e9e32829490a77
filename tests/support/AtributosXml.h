#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a written XML file carries, read back for a test: its elements found
// by their name as the file writes it ("cfdi:Comprobante",
// "pago20:DoctoRelacionado"), each by the attributes the test names.
namespace AtributosXml {

// Each element of that name, in the file's order, as the values of the
// attributes 'nombres' in their order, a null text for one it lacks;
// nothing when the file cannot be read.
std::optional<QList<QStringList>> Valores(const QString &ruta, const QString &elemento,
                                          const QStringList &nombres);

// The first element of that name as "name=value" for each attribute, in
// their order, "name=<falta>" for one it lacks (and for every one when the
// file has no such element).
QStringList Atributos(const QString &ruta, const QString &elemento, const QStringList &nombres);

// Each element of that name as its attributes "name=value" (or
// "name=<falta>") joined by blanks.
QStringList Elementos(const QString &ruta, const QString &elemento, const QStringList &nombres);

} // namespace AtributosXml
