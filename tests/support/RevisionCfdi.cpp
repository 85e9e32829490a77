/*
 * Checks a stamped CFDI file against the database and external tools. FalloDelArchivo compares the
 * file with the stored original string, then has openssl verify the stored seal over that string.
 * FalloDeLineas compares each Concepto with the stored lines through LineasGuardadas, checks each
 * amount against quantity times unit value, and adds the LimitesSat check. Both sides are
 * formatted to six decimals, so equal values written differently compare equal.
 */
#include "RevisionCfdi.h"

#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCertificados.h"
#include "FabricaTimbres.h"
#include "LimitesSat.h"

#include "core/base/Formato.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QDomDocument>
#include <QDomElement>

using namespace Qt::StringLiterals;

namespace RevisionCfdi {

namespace {

const QString Seis = u"0.000000"_s;

QString ASeis(const QString &escrito)
{
    // An absent attribute counts as zero, so a missing Descuento matches a stored 0. Text that is
    // not a number is kept in angle brackets, for example "<abc>", so it shows in the difference.
    const std::optional<Decimal> d = Decimal::Interpretar(escrito.isEmpty() ? u"0"_s : escrito);
    return d ? Formato(*d, Seis) : u"<"_s + escrito + u'>';
}

} // namespace

QString FalloDelArchivo(const QString &ruta, const QString &serie, int folio, const QString &carpeta)
{
    const QVariantList clave{serie, folio};
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    // The seal is verified only after the file itself has passed its check.
    const QString fallo = FabricaTimbres::FalloCfdi40(ruta, cadena);
    if (!fallo.isEmpty())
        return fallo;
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    if (!FabricaCertificados::SelloVerificaConOpenssl(sello, cadena,
                                                      ArchivosSat::Ruta(u"certs/EKU9003173C9.cer"_s), carpeta))
        return u"openssl no verifica el sello"_s;
    return {};
}

QStringList LineasGuardadas(const QString &tablaLineas, const QString &serie, int folio)
{
    Consulta q(u"SELECT CANTIDAD, PRECIO, COALESCE(DESCUENTOART, 0), IMPORTE FROM "_s + tablaLineas +
               u" WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA"_s);
    q.NumerosExactos() << serie << folio;
    QStringList lineas;
    if (!q.Ejecutar())
        return {u"no se leyeron las líneas: "_s + q.Error().descripcion()};
    while (q.Siguiente()) {
        QStringList valores;
        for (int c = 0; c < 4; ++c)
            valores << Formato(ModEstandar::LeerImporte(q.Valor(c), 6), Seis);
        lineas << valores.join(u' ');
    }
    return lineas;
}

QString FalloDeLineas(const QString &ruta, const QString &tablaLineas, const QString &serie, int folio,
                      int decimales, int lineas)
{
    const QByteArray xml = FabricaTimbres::LeerArchivo(ruta);
    QDomDocument doc;
    if (!doc.setContent(xml, true))
        return u"el archivo no es XML: "_s + ruta;
    QStringList enXml;
    QStringList fuera;
    const QDomElement conceptos = doc.documentElement().firstChildElement(u"Conceptos"_s);
    for (QDomElement k = conceptos.firstChildElement(u"Concepto"_s); !k.isNull();
         k = k.nextSiblingElement(u"Concepto"_s)) {
        const QString cantidad = k.attribute(u"Cantidad"_s);
        const QString valor = k.attribute(u"ValorUnitario"_s);
        const QString importe = k.attribute(u"Importe"_s);
        enXml << ASeis(cantidad) + u' ' + ASeis(valor) + u' ' + ASeis(k.attribute(u"Descuento"_s)) + u' ' +
                     ASeis(importe);
        const std::optional<Decimal> q = Decimal::Interpretar(cantidad);
        const std::optional<Decimal> p = Decimal::Interpretar(valor);
        // The product is formatted to six decimals and compared with the attribute's text as
        // written. An amount written as "10.00" for 2 × 5 is therefore reported, because the
        // formatted product is "10.000000".
        if (!q || !p || Formato(*q * *p, Seis) != importe)
            fuera << u"Importe "_s + importe + u" no es "_s + cantidad + u" × "_s + valor;
    }
    // The count is checked before the line comparison, so a missing or extra concept is reported
    // as a count rather than as a long difference.
    if (enXml.size() != lineas)
        return u"el CFDI tiene %1 conceptos, no %2"_s.arg(enXml.size()).arg(lineas);
    const QStringList guardadas = LineasGuardadas(tablaLineas, serie, folio);
    if (guardadas != enXml)
        return u"guardadas:\n"_s + guardadas.join(u'\n') + u"\nen el CFDI:\n"_s + enXml.join(u'\n');
    const LimitesSat::Revision r = LimitesSat::Revisar(xml, decimales);
    if (r.conceptos != lineas)
        return u"se revisaron %1 conceptos, no %2"_s.arg(r.conceptos).arg(lineas);
    // Product mismatches come first, then those from LimitesSat; an empty result means every check
    // held.
    fuera += r.fuera;
    return fuera.join(u'\n');
}

} // namespace RevisionCfdi
