#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The company window's rules that need no widget.
namespace ReglasEmpresa {

// Promissory-note terms and e-mail providers, in the lists' order.
const QStringList &Plazos();
const QStringList &Proveedores();

// The list position of a stored term: an empty or missing term is
// "Ninguno"; another text selects nothing (-1). Letter case counts.
int IndicePlazo(const QString &plazo);

// What choosing a provider fills in; nothing for a text that is not one of
// the list's entries (compared exactly).
struct Preajuste {
    QString servidor;
    QString puerto;
    bool autenticacion = false;
    bool ssl = false;
};
std::optional<Preajuste> PreajusteCorreo(const QString &proveedor);

// The tax authority's certificate number carried in a seal certificate's
// serial: each pair of hexadecimal digits is the ANSI code of one character
// ("3132" gives "12"); an odd last digit is dropped, blanks around trimmed.
QString NumeroCertificado(const QString &serieHex);

} // namespace ReglasEmpresa
