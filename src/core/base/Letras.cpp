#include "Letras.h"

#include <QApplication>
#include <QHash>

using namespace Qt::StringLiterals;

namespace Letras {

namespace {

const QString SinSerifa = u"Liberation Sans"_s;

// Keyed in lower case. MS Sans Serif, Tahoma and Verdana have no free
// metric twin: Liberation Sans is as wide as Arial, narrower than Tahoma
// and Verdana and as wide as MS Sans Serif at its small sizes, so a text
// laid out for any of them fits.
const QHash<QString, QString> &Tabla()
{
    static const QHash<QString, QString> tabla = {
        {u"arial"_s, SinSerifa},
        {u"helvetica"_s, SinSerifa},
        {u"ms sans serif"_s, SinSerifa},
        {u"microsoft sans serif"_s, SinSerifa},
        {u"tahoma"_s, SinSerifa},
        {u"verdana"_s, SinSerifa},
        {u"calibri"_s, SinSerifa},
        {u"arial narrow"_s, u"Liberation Sans Narrow"_s},
        {u"times new roman"_s, u"Liberation Serif"_s},
        {u"times"_s, u"Liberation Serif"_s},
        {u"courier new"_s, u"Liberation Mono"_s},
        {u"courier"_s, u"Liberation Mono"_s},
    };
    return tabla;
}

} // namespace

QString Sustituto(const QString &familia)
{
    return Tabla().value(familia.toLower(), SinSerifa);
}

QFont LetraVentanas()
{
    QFont letra(u"MS Sans Serif"_s);
    letra.setPointSizeF(8.25);
    return letra;
}

void Instalar()
{
    // Qt keeps its substitutions by the family in lower case, as the table.
    for (auto it = Tabla().cbegin(); it != Tabla().cend(); ++it)
        QFont::insertSubstitution(it.key(), it.value());
    QApplication::setFont(LetraVentanas());
}

} // namespace Letras
