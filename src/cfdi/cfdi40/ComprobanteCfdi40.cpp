/*
 * Builds the value tree of one CFDI 4.0 document from database rows, for its original string or
 * for its XML file. Leer resolves the series to its tables and reads the header row, the emitter
 * and, for the file, the stored seal and UUID. It then adds the root attributes, global
 * information, related documents, emitter, receiver, concepts with their taxes and customs
 * numbers, and the document-level tax summary. The order of these calls is the order of the
 * children and attributes in the output. In a tree built for the string, Sello and Certificado
 * stay out of the XML until Sellar fills them. Timbrar and QuitarTimbre add or remove the stamp's
 * raw line according to lugarTimbre.
 */
#include "ComprobanteCfdi40.h"

#include "Mod_Cadena_33.h"

#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Mod_Tablas_Catalogos_40.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QHash>
#include <QMap>
#include <QSqlRecord>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;

namespace ComprobanteCfdi40 {

namespace {

// Amounts are read with six decimals before any pattern formats them.
constexpr int Escala = 6;
// Seis writes amounts with six fixed decimals; Tasa is used for rates and quotas.
const QString Seis = QStringLiteral("#################0.000000");
const QString Tasa = QStringLiteral("##0.000000");

// An amount in a pattern; a NULL gives an empty value, and the empty pattern
// the plain number with only the decimals it needs.
QString Numero(const QVariant &v, const QString &patron)
{
    // The attribute is still added, with an empty value, when the column is NULL.
    if (v.isNull())
        return {};
    const Decimal d = ModEstandar::LeerImporte(v, Escala);
    // The empty pattern is used for TipoCambio and for currencies the catalog lacks, e.g.
    // 17.500000 comes out as the plain number without trailing decimals.
    return patron.isEmpty() ? d.Normalizado().Texto() : Formato(d, patron);
}

QString Numero(const Decimal &d, const QString &patron)
{
    return patron.isEmpty() ? d.Normalizado().Texto() : Formato(d, patron);
}

bool Igual(const QVariant &v, const char *texto)
{
    // Case-insensitive, so "TRASLADO" and "traslado" both match "Traslado".
    return v.toString().compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

// One IMPUESTOS row. control ties it to the concept line with the same control number, and
// traslado separates transfers from withholdings.
struct Impuesto {
    QVariant control;
    bool traslado = false;
    QVariant base, clave, factor, tasa, importe;
};

bool EsTasaOCuota(const QString &factor)
{
    return factor == QLatin1String("Tasa") || factor == QLatin1String("Cuota");
}

void AtributosImpuesto(Elemento &e, const Impuesto &i, bool completo)
{
    // Withholdings (completo) always write TasaOCuota and Importe. Transfers write them only for
    // Tasa or Cuota. An Exento transfer gets them with mark Opcional and not written, so they are
    // dropped entirely.
    const QString factor = Limpio(i.factor);
    const bool conTasa = completo || EsTasaOCuota(factor);
    e.Agregar(QStringLiteral("Base"), Numero(i.base, Seis));
    // ClaveImpuesto pads a numeric key to three digits.
    e.Agregar(QStringLiteral("Impuesto"), ClaveImpuesto(Recortado(i.clave)));
    e.Agregar(QStringLiteral("TipoFactor"), factor);
    const Marca m = completo ? Marca::Requerido : Marca::Opcional;
    e.AgregarSi(conTasa, QStringLiteral("TasaOCuota"), Numero(i.tasa, Tasa), m);
    e.AgregarSi(conTasa, QStringLiteral("Importe"), Numero(i.importe, Seis), m);
}

void ImpuestosDelDocumento(Elemento &raiz, const QList<Impuesto> &impuestos, const QVariant &totalRetenido,
                           const QVariant &totalTrasladado, const QString &patron)
{
    // Without any tax row there is no cfdi:Impuestos at document level at all.
    if (impuestos.isEmpty())
        return;
    Elemento &doc = raiz.Hijo(QStringLiteral("cfdi:Impuestos"), QStringLiteral("\t"));
    doc.cierreAparte = true;

    // Groups summed exactly, keyed as the database groups them.
    QMap<QString, std::optional<Decimal>> retenciones;
    bool hayRetencion = false;
    bool hayTraslado = false;
    struct Grupo {
        QString clave, factor;
        Decimal tasa, base, importe;
    };
    // Transfers are grouped by upper-case key, factor and rate. The QMap then orders the groups by
    // that tuple, so the output order does not depend on row order.
    QMap<std::tuple<QString, QString, Decimal>, Grupo> traslados;
    const QString exento = QStringLiteral("Exento");
    for (const Impuesto &i : impuestos) {
        const QString clave = Recortado(i.clave);
        if (!i.traslado) {
            std::optional<Decimal> &suma = retenciones[clave];
            if (!i.importe.isNull()) {
                suma = suma.value_or(Decimal()) + ModEstandar::LeerImporte(i.importe, Escala);
                hayRetencion = true;
            }
            continue;
        }
        const QString factor = Recortado(i.factor);
        // hayTraslado, which decides whether TotalImpuestosTrasladados appears, needs at least one
        // non-exempt row with both a factor and an amount.
        if (!i.factor.isNull() && !Igual(factor, "Exento") && !i.importe.isNull())
            hayTraslado = true;
        // CFDI 4.0 reports an exempt group at document level too, by its
        // base alone: it has no rate and no amount.
        const bool esExento = Igual(factor, "Exento");
        // EsTasaOCuota compares exactly, so only "Tasa" and "Cuota" as written here, or an exempt
        // factor in any case, form a group.
        if (!EsTasaOCuota(factor) && !esExento)
            continue;
        const Decimal tasa = esExento ? Decimal() : ModEstandar::LeerImporte(i.tasa, Escala);
        // Exempt rows all fall into one group per key with a zero rate. g.clave keeps the spelling
        // of the last row read for that group.
        Grupo &g = traslados[{clave.toUpper(), esExento ? exento : factor, tasa}];
        g.clave = clave;
        g.factor = esExento ? exento : factor;
        g.tasa = tasa;
        // Two rows with the same key at 0.160000 and bases 100 and 50 give one Traslado with Base
        // 150 and the two amounts added.
        g.base += ModEstandar::LeerImporte(i.base, Escala);
        g.importe += ModEstandar::LeerImporte(i.importe, Escala);
    }
    if (!retenciones.isEmpty()) {
        Elemento &r = doc.Hijo(QStringLiteral("cfdi:Retenciones"), QStringLiteral("\t\t"));
        for (auto it = retenciones.cbegin(); it != retenciones.cend(); ++it) {
            Elemento &e = r.Hijo(QStringLiteral("cfdi:Retencion"), QStringLiteral("\t\t"));
            e.Agregar(QStringLiteral("Impuesto"), ClaveImpuesto(it.key()));
            e.Agregar(QStringLiteral("Importe"), it.value() ? Numero(*it.value(), patron) : QStringLiteral("0.00"));
        }
    }
    if (hayRetencion) {
        doc.Agregar(QStringLiteral("TotalImpuestosRetenidos"), Numero(totalRetenido, patron), Marca::Opcional);
        // trasHijo 0 puts the withholding total after the Retenciones child in the string, as the
        // authority's order requires.
        doc.atributos.last().trasHijo = retenciones.isEmpty() ? -1 : 0;
    }
    if (!traslados.isEmpty()) {
        Elemento &t = doc.Hijo(QStringLiteral("cfdi:Traslados"), QStringLiteral("\t\t"));
        for (const Grupo &g : traslados) {
            Elemento &e = t.Hijo(QStringLiteral("cfdi:Traslado"), QStringLiteral("\t\t"));
            e.Agregar(QStringLiteral("Base"), Numero(g.base, patron));
            e.Agregar(QStringLiteral("Impuesto"), ClaveImpuesto(g.clave));
            e.Agregar(QStringLiteral("TipoFactor"), g.factor);
            const bool conTasa = g.factor != exento;
            // The rate keeps the Tasa pattern, while Base and Importe follow the currency's
            // pattern.
            e.AgregarSi(conTasa, QStringLiteral("TasaOCuota"), Formato(g.tasa, Tasa));
            e.AgregarSi(conTasa, QStringLiteral("Importe"), Numero(g.importe, patron));
        }
    }
    if (hayTraslado) {
        doc.Agregar(QStringLiteral("TotalImpuestosTrasladados"), Numero(totalTrasladado, patron), Marca::Opcional);
        // The transfer total follows the last child: Traslados when it was created, otherwise
        // Retenciones. With both present, hijos has size 2 and trasHijo is 1.
        doc.atributos.last().trasHijo = static_cast<int>(doc.hijos.size()) - 1;
    }
}


// The certificate goes into every document a branch issues: its text is
// kept while the file stays the same (as the seal's key and certificate
// are), instead of reading and decoding it again for each document. The file
// is looked at before it is read: one replaced in between is read again the
// next time.
QString CertificadoBase64(const QString &ruta)
{
    // Both statics are shared by every call. The fingerprint of the file read last decides whether
    // its cached base64 text can be reused.
    static LlaveEnMemoria::Huella huella;
    static QString base64;
    const LlaveEnMemoria::Huella ahora = LlaveEnMemoria::HuellaDe(ruta);
    // A negative size from HuellaDe gives an empty certificate, which the callers report as
    // unreadable.
    if (ahora.tamano < 0)
        return {};
    // An empty cached text is never served, so the first call always reads the file.
    if (ahora == huella && !base64.isEmpty())
        return base64;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray leidos = archivo.readAll();
    if (leidos.isEmpty())
        return {};
    const auto cer = PKI::Certificado::DesdeBytes(leidos);
    if (!cer)
        return {};
    // The cache is updated only after a successful decode; a failed read leaves the previous pair
    // in place.
    huella = ahora;
    base64 = cer->Base64();
    return base64;
}

} // namespace

// A three-digit key is returned unchanged. A numeric one is padded, e.g. "2" becomes "002". A key
// that is not a number is returned as given.
QString ClaveImpuesto(const QString &clave)
{
    // Three digits already are what the pattern would write.
    if (clave.size() == 3 && std::all_of(clave.cbegin(), clave.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return clave;
    const auto numero = Decimal::Interpretar(clave);
    return numero ? Formato(*numero, QStringLiteral("000")) : clave;
}

bool TimbreValido(const QString &texto, const QString &sello, const QString &atributoSello, QString &motivo)
{
    // Read as it goes: one element decides, and a tree of the whole text
    // would be built only to be searched once.
    const QString espacio = QStringLiteral("http://www.sat.gob.mx/TimbreFiscalDigital");
    QXmlStreamReader xml(texto);
    int timbres = 0;
    QString suSello;
    // Counts every TimbreFiscalDigital in the stamp's namespace but reads the seal attribute from
    // the first one only. A parse error ends the loop, because atEnd becomes true.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("TimbreFiscalDigital") && xml.namespaceUri() == espacio &&
            ++timbres == 1)
            suSello = xml.attributes().value(atributoSello).toString();
    if (xml.hasError()) {
        motivo = QStringLiteral("el timbre no es XML válido (") + xml.errorString() + u')';
        return false;
    }
    // Zero or several stamps are both refused; exactly one must be present.
    if (timbres != 1) {
        motivo = QStringLiteral("no hay un solo TimbreFiscalDigital");
        return false;
    }
    // The stamp's seal attribute must equal the document's own seal exactly.
    if (suSello != sello) {
        motivo = QStringLiteral("el timbre no corresponde al sello del documento");
        return false;
    }
    return true;
}

QString TextoTipoCambio(const QVariant &tipoCambio)
{
    return Numero(tipoCambio, QString());
}

QString Recortado(const QVariant &v)
{
    return ModEstandar::SinBlancosAlrededor(v.toString());
}

QString Mayusculas(const QVariant &v)
{
    // Upper-cased first, then trimmed.
    return ModEstandar::SinBlancosAlrededor(v.toString().toUpper());
}

QString Limpio(const QVariant &v)
{
    // The text is normalised by NormalizarTexto, then trimmed.
    return ModEstandar::SinBlancosAlrededor(ModEstandar::NormalizarTexto(v.toString()));
}

// Wall-clock time as stored, whatever the time zone of the workstation.
QString TextoFecha(const QVariant &v)
{
    // A text is read as ISO: converting it first as well would read it twice.
    const QDateTime f = v.typeId() == QMetaType::QString
                            ? QDateTime::fromString(v.toString().left(19).replace(u' ', u'T'), Qt::ISODate)
                            : v.toDateTime();
    // Date and time are reattached as UTC so no time-zone conversion can shift the stored
    // wall-clock value. A text value uses only its first 19 characters, with the blank between
    // date and time turned into "T".
    const QDateTime reloj(f.date(), f.time(), QTimeZone::utc());
    return Formato(reloj, QStringLiteral("yyyy-mm-ddThh:mm:ss"));
}

bool Fallar(ErrorBD &error, const Consulta &q)
{
    // Returns false so that callers can write "return Fallar(...)".
    error = q.Error();
    return false;
}

bool Rechazar(ErrorBD &error, const QString &motivo)
{
    error = ErrorBD::Rechazo(motivo);
    return false;
}

bool Relacionados(const QString &serie, int folio, Elemento &c, ErrorBD &error)
{
    // COALESCE turns NULL into empty text, and the ORDER BY makes the rows come out the same way
    // on every run.
    Consulta r(QStringLiteral("SELECT COALESCE(TIPORELACION, ''), COALESCE(UUID, '') FROM COMP_RELACIONADOS "
                              "WHERE SERIE = ? AND FOLIO = ? ORDER BY 1, 2"));
    r.Reutilizable();
    r << serie << folio;
    if (!r.Ejecutar())
        return Fallar(error, r);
    // One cfdi:CfdiRelacionados per trimmed relation type, in key order. The UUIDs are sorted
    // again after trimming, since the SQL ordered the untrimmed values.
    QMap<QString, QStringList> tipos;
    while (r.Siguiente())
        tipos[Recortado(r.Valor(0))].append(Recortado(r.Valor(1)));
    for (auto it = tipos.cbegin(); it != tipos.cend(); ++it) {
        Elemento &g = c.Hijo(QStringLiteral("cfdi:CfdiRelacionados"), QStringLiteral("\t "));
        g.sangriaCierre = QStringLiteral("\t");
        g.Agregar(QStringLiteral("TipoRelacion"), it.key());
        QStringList uuids = it.value();
        std::sort(uuids.begin(), uuids.end());
        for (const QString &u : uuids)
            g.Hijo(QStringLiteral("cfdi:CfdiRelacionado"), QStringLiteral("\t\t ")).Agregar(QStringLiteral("UUID"), u);
    }
    return true;
}

bool LeerElectronicos(const QString &serie, int folio, const QString &archivoCertificado, Electronicos &e,
                      ErrorBD &error)
{
    Consulta q(QStringLiteral("SELECT COALESCE(SELLO, ''), COALESCE(NOCERTIFICADO, ''), COALESCE(UUID, ''), "
                              "TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar())
        return Fallar(error, q);
    // No row in DATOSELECTRONICA means the original string has not been generated yet, and the
    // document is refused.
    if (!q.Siguiente())
        return Rechazar(error, QStringLiteral("Aun no se genera la Cadena Original del documento"));
    e.sello = q.Valor(0).toString();
    e.noCertificado = q.Valor(1).toString();
    e.uuid = ModEstandar::SinBlancosAlrededor(q.Valor(2).toString());
    e.timbrado = q.Valor(3).toString();
    // The certificate text comes from the cached file read, and an empty result is refused with
    // the file name.
    e.certificado = CertificadoDeArchivo(archivoCertificado);
    if (e.certificado.isEmpty())
        return Rechazar(error, QStringLiteral("No se pudo leer el certificado ") + archivoCertificado);
    return true;
}

QString CertificadoDeArchivo(const QString &archivoCertificado)
{
    return CertificadoBase64(VARIABLESPKI::RutaArchivo(archivoCertificado));
}

namespace {

// A value of the file alone (Sello, Certificado): kept out of the string,
// and for the string's tree out of the XML too, until Sellar fills it.
void AgregarDelArchivo(Elemento &raiz, Para para, const QString &nombre, const QString &valor)
{
    // Mark Ninguna keeps the value out of the string. It is written to the XML only in a tree
    // built for the file.
    raiz.Agregar(nombre, valor, Marca::Ninguna);
    raiz.atributos.last().enXml = para == Para::Archivo;
}

} // namespace

void AgregarCertificado(Elemento &raiz, Para para, const QString &certificado)
{
    AgregarDelArchivo(raiz, para, QStringLiteral("Certificado"), certificado);
}

namespace {

// The first attribute with that name, or nullptr when there is none.
ArbolCfdi::Atributo *Atributo(Elemento &e, const QString &nombre)
{
    for (ArbolCfdi::Atributo &a : e.atributos)
        if (a.nombre == nombre)
            return &a;
    return nullptr;
}

} // namespace

void Sellar(Lectura &lectura, const QString &sello, const QString &certificado)
{
    // Only attributes already in the tree are filled and made visible in the XML, with the
    // characters XML cannot hold removed. lectura.sello keeps the unfiltered seal.
    for (const auto &[nombre, valor] : {std::pair{QStringLiteral("Sello"), sello},
                                        std::pair{QStringLiteral("Certificado"), certificado}})
        if (ArbolCfdi::Atributo *a = Atributo(lectura.raiz, nombre)) {
            a->valor = ArbolCfdi::SoloCaracteresXml(valor);
            a->enXml = true;
        }
    lectura.sello = sello;
}

void Timbrar(Lectura &lectura, const QString &timbrado)
{
    const QString linea = QStringLiteral("\t\t") + timbrado;
    switch (lectura.lugarTimbre) {
    // Propio adds a new cfdi:Complemento child that holds only the stamp line. EnComplemento
    // appends the line to an existing last cfdi:Complemento and otherwise does nothing.
    case LugarTimbre::Propio:
        lectura.raiz.Hijo(QStringLiteral("cfdi:Complemento"), QStringLiteral("\t")).lineasCrudas = {linea};
        break;
    case LugarTimbre::EnComplemento:
        if (!lectura.raiz.hijos.isEmpty() && lectura.raiz.hijos.last().nombre == QLatin1String("cfdi:Complemento"))
            lectura.raiz.hijos.last().lineasCrudas.append(linea);
        break;
    case LugarTimbre::Ninguno:
        break;
    }
}

void QuitarTimbre(Lectura &lectura)
{
    // Undoes Timbrar: a reading without a UUID carries no stamp to remove.
    if (lectura.uuid.isEmpty())
        return;
    QList<Elemento> &hijos = lectura.raiz.hijos;
    const bool conComplemento = !hijos.isEmpty() && hijos.last().nombre == QLatin1String("cfdi:Complemento");
    switch (lectura.lugarTimbre) {
    case LugarTimbre::Propio:
        if (conComplemento)
            hijos.removeLast();
        break;
    case LugarTimbre::EnComplemento:
        // Only the last raw line is removed, the one Timbrar appended.
        if (conComplemento && !hijos.last().lineasCrudas.isEmpty())
            hijos.last().lineasCrudas.removeLast();
        break;
    case LugarTimbre::Ninguno:
        break;
    }
}

bool LeerEmisorYSello(const QString &serie, int folio, Para para, Lectura &lectura, QVariantList &varsis,
                      Electronicos &e, QString &noCertificado, ErrorBD &error)
{
    if (!LeerEmisor(varsis, error))
        return false;
    // varsis index 3 is the configured certificate number and index 4 the certificate file.
    noCertificado = varsis.at(3).toString();
    lectura.noCertificado = noCertificado;
    lectura.archivoCertificado = varsis.at(4).toString();
    if (para != Para::Archivo)
        return true;
    if (!LeerElectronicos(serie, folio, varsis.at(4).toString(), e, error))
        return false;
    lectura.sello = e.sello;
    lectura.uuid = e.uuid;
    // For the file, the number stored with the seal replaces the configured one, so the XML
    // carries the number that was actually sealed.
    noCertificado = e.noCertificado;
    return true;
}

bool BuscarClave(const QString &sql, const QString &codigo, QVariantList &fila, ErrorBD &error)
{
    // fila stays empty when no row matches; callers take that to mean the code is not in the
    // catalog.
    fila.clear();
    Consulta q(sql);
    q.Reutilizable();
    q << ModEstandar::SinBlancosAlrededor(codigo);
    if (!q.Ejecutar())
        return Fallar(error, q);
    if (q.Siguiente())
        for (int i = 0; i < q.query().record().count(); ++i)
            fila.append(q.Valor(i));
    return true;
}

bool LeerEmisor(QVariantList &varsis, ErrorBD &error)
{
    // With several VARSIS rows, the one with the first RFC in order is used.
    Consulta q(QStringLiteral("SELECT COALESCE(RFC, ''), COALESCE(Denominacion, ''), COALESCE(FacAtrAdquirente, ''), "
                              "COALESCE(CERTIFICADO, ''), COALESCE(ARCHCERTIFICADO, '') FROM VARSIS ORDER BY RFC LIMIT 1"));
    q.Reutilizable();
    if (!q.Ejecutar())
        return Fallar(error, q);
    if (!q.Siguiente())
        return Rechazar(error, QStringLiteral("No están los datos del emisor"));
    varsis.clear();
    // Always five values, in the order RFC, Denominacion, FacAtrAdquirente, CERTIFICADO,
    // ARCHCERTIFICADO, which callers read by index.
    for (int i = 0; i < 5; ++i)
        varsis.append(q.Valor(i));
    return true;
}

bool BuscarMoneda(const QString &moneda, QString &clave, std::optional<int> &decimales, ErrorBD &error)
{
    QVariantList fila;
    if (!BuscarClave(QStringLiteral("SELECT C_MONEDA, DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ? "
                                    "ORDER BY C_MONEDA, DECIMALES LIMIT 1"),
                     moneda, fila, error))
        return false;
    // A currency missing from the catalog keeps the given code with no decimals, which leads to
    // plain amounts. A currency found with NULL decimals is refused.
    clave = moneda;
    decimales.reset();
    if (fila.isEmpty())
        return true;
    if (fila.at(1).isNull())
        return Rechazar(error, QStringLiteral("La moneda ") + moneda + QStringLiteral(" no tiene decimales"));
    clave = fila.at(0).toString();
    decimales = fila.at(1).toInt();
    return true;
}

void Raiz(Elemento &c, bool conPagos, const QString &serie, int folio, const QVariant &fecha, Para para,
          const QString &sello)
{
    c.nombre = QStringLiteral("cfdi:Comprobante");
    c.cierreAparte = true;
    // Namespace and schema attributes carry mark Ninguna, so they appear in the XML but never in
    // the string.
    c.Agregar(QStringLiteral("xmlns:cfdi"), QStringLiteral("http://www.sat.gob.mx/cfd/4"), Marca::Ninguna);
    c.Agregar(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), Marca::Ninguna);
    QString ubicacion = QStringLiteral("http://www.sat.gob.mx/cfd/4 http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd");
    // The Pagos20 namespace and its schema pair are added only when conPagos is set; Leer always
    // passes false.
    if (conPagos) {
        c.Agregar(QStringLiteral("xmlns:pago20"), QStringLiteral("http://www.sat.gob.mx/Pagos20"), Marca::Ninguna);
        ubicacion += QStringLiteral(" http://www.sat.gob.mx/Pagos20 "
                                    "http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos20.xsd");
    }
    c.Agregar(QStringLiteral("xsi:schemaLocation"), ubicacion, Marca::Ninguna);
    c.Agregar(QStringLiteral("Version"), QStringLiteral("4.0"));
    const QString serieRecortada = ModEstandar::SinBlancosAlrededor(serie);
    // Serie is dropped when it is blank after trimming. Folio is always written, as an optional
    // value.
    c.AgregarSi(!serieRecortada.isEmpty(), QStringLiteral("Serie"), serieRecortada);
    c.Agregar(QStringLiteral("Folio"), QString::number(folio), Marca::Opcional);
    c.Agregar(QStringLiteral("Fecha"), TextoFecha(fecha));
    // Sello goes right after Fecha, the place it takes in the file.
    AgregarDelArchivo(c, para, QStringLiteral("Sello"), sello);
}

bool SerieDeclarada(const QString &serie, TipoSerie &tipo, ErrorBD &error)
{
    if (!TipoDeSerie(serie, tipo, error))
        return false;
    // A series no branch declares is refused rather than read from a guessed table.
    if (!tipo.encontrada)
        return Rechazar(error, QStringLiteral("Ninguna sucursal declara la serie ") + serie);
    return true;
}

bool Leer(const QString &serie, int folio, Para para, Lectura &lectura, ErrorBD &error)
{
    // lectura is cleared first. On any failure below it is left partly filled, and error holds the
    // reason.
    lectura = {};
    if (!SerieDeclarada(serie, lectura.tipo, error))
        return false;
    const TipoSerie &tipo = lectura.tipo;

    Consulta doc(QStringLiteral(
                     "SELECT FECHA, COALESCE(FORMAPAGO, ''), SUBTOTAL, DESCUENTO, TOTAL, COALESCE(MONEDA, ''), "
                     "TIPOCAMBIO, COALESCE(TIPODECOMPROBANTE, ''), COALESCE(EXPORTACION, ''), "
                     "COALESCE(METODOPAGO, ''), COALESCE(LUGAREXPEDICION, ''), COALESCE(CONFIRMACION, ''), "
                     "COALESCE(REGIMEN, ''), COALESCE(RFC, ''), COALESCE(NOMBRE, ''), COALESCE(CP, ''), "
                     "COALESCE(RESIDENCIAFISCAL, ''), COALESCE(NUMREGIDTRIB, ''), "
                     "COALESCE(REGIMENFISCALRECEPTOR, ''), COALESCE(USOCFDI, ''), COALESCE(COMP_RELACIONADOS, 0), "
                     "COALESCE(COMPLEMENTO, ''), COALESCE(INGRESOPOR, ''), COALESCE(TOTALIMPUESTOSRETENIDOS, 0), "
                     "COALESCE(TOTALIMPUESTOSTRASLADADOS, 0) FROM ") +
                 tipo.tablaDocumento + QStringLiteral(" WHERE SERIE = ? AND FOLIO = ?"));
    doc.Reutilizable();
    doc << serie << folio;
    doc.NumerosExactos();
    if (!doc.Ejecutar())
        return Fallar(error, doc);
    if (!doc.Siguiente())
        return Rechazar(error, QStringLiteral("No existe el documento ") + serie + QString::number(folio));
    // d(i) reads header column i in the SELECT order: 0 FECHA, 5 MONEDA, 7 TIPODECOMPROBANTE, 13
    // RFC, 14 NOMBRE, 21 COMPLEMENTO, 22 INGRESOPOR, 23 and 24 the tax totals.
    const auto d = [&doc](int i) { return doc.Valor(i); };
    if (d(0).isNull())
        return Rechazar(error, QStringLiteral("El documento ") + serie + QString::number(folio) +
                                   QStringLiteral(" no tiene fecha"));
    const QString kind = Recortado(d(7));
    // For kinds T and P, SubTotal and Total are zero, and payment terms, discounts and document
    // taxes are left out.
    const bool noTP = kind != QLatin1String("T") && kind != QLatin1String("P");
    const QString complemento = d(21).toString();
    const QString ingresoPor = d(22).toString();
    const bool ventaGlobal = ingresoPor == QLatin1String("VENTA GLOBAL");
    const QString rfcDoc = d(13).toString();
    // generico covers both RFCs listed; global needs the first one together with that exact
    // receiver name.
    const bool generico = rfcDoc == QLatin1String("XAXX010101000") || rfcDoc == QLatin1String("XEXX010101000");
    const bool global = rfcDoc == QLatin1String("XAXX010101000") && d(14).toString() == QLatin1String("PUBLICO EN GENERAL");

    QVariantList varsis;
    Electronicos e;
    QString noCertificado;
    if (!LeerEmisorYSello(serie, folio, para, lectura, varsis, e, noCertificado, error))
        return false;

    // Currency: the catalog's key and decimals; a currency it lacks keeps
    // the document's code and plain amounts.
    QString moneda;
    std::optional<int> decimales;
    if (!BuscarMoneda(d(5).toString(), moneda, decimales, error))
        return false;
    QString patron;
    // decimales 2 gives "#################0.00" and 0 gives no decimal point; with no decimales
    // the pattern stays empty and amounts are plain.
    if (decimales) {
        patron = QStringLiteral("#################0");
        if (*decimales > 0)
            patron += u'.' + QString(*decimales, u'0');
    }
    QString exportacion = d(8).toString();
    QVariantList fila;
    if (!BuscarClave(QStringLiteral("SELECT C_EXPORTACION FROM CAT_EXPORTACION WHERE C_EXPORTACION = ? "
                                    "ORDER BY C_EXPORTACION LIMIT 1"),
                     exportacion, fila, error))
        return false;
    // A catalog match replaces the exportation code with the catalog's spelling; otherwise the
    // document's own value is kept.
    if (!fila.isEmpty())
        exportacion = fila.at(0).toString();
    const QString monedaRecortada = ModEstandar::SinBlancosAlrededor(moneda);

    Elemento &c = lectura.raiz;
    // Raiz gets false for conPagos, so no Pagos20 namespace is declared here.
    Raiz(c, false, serie, folio, d(0), para, lectura.sello);
    const QString serieRecortada = ModEstandar::SinBlancosAlrededor(serie);
    const QString formaPago = Recortado(d(1));
    c.AgregarSi(noTP && complemento != QLatin1String("RECEPCION_DE_PAGOS") && !formaPago.isEmpty(),
                QStringLiteral("FormaPago"), formaPago);
    c.Agregar(QStringLiteral("NoCertificado"), ModEstandar::SinBlancosAlrededor(noCertificado));
    AgregarCertificado(c, para, e.certificado);
    const QString metodo = Recortado(d(9));
    // The untrimmed method is compared with "PUE" to choose CONTADO; any other value gives
    // CREDITO.
    c.AgregarSi(noTP && !ventaGlobal, QStringLiteral("CondicionesDePago"),
                d(9).toString() == QLatin1String("PUE") ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"));
    // For T and P, SubTotal is a zero in the currency's pattern, e.g. "0.00" with two decimals.
    c.Agregar(QStringLiteral("SubTotal"), noTP ? Numero(d(2), patron) : Numero(Decimal(), patron));
    const Decimal descuento = ModEstandar::LeerImporte(d(3), Escala);
    const bool descuentoPropio = noTP && descuento > Decimal();
    // The position where Descuento would stand is recorded here, so that a discount added after
    // the concepts lands in the same place.
    const qsizetype lugarDescuento = c.atributos.size();
    c.AgregarSi(descuentoPropio, QStringLiteral("Descuento"), Numero(d(3), patron));
    c.Agregar(QStringLiteral("Moneda"), moneda);
    // TipoCambio is written for every currency except MXN and XXX, compared after trimming.
    c.AgregarSi(monedaRecortada != QLatin1String("MXN") && monedaRecortada != QLatin1String("XXX"),
                QStringLiteral("TipoCambio"), TextoTipoCambio(d(6)));
    c.Agregar(QStringLiteral("Total"), noTP ? Numero(d(4), patron) : Numero(Decimal(), patron));
    c.Agregar(QStringLiteral("TipoDeComprobante"), kind);
    c.Agregar(QStringLiteral("Exportacion"), ModEstandar::SinBlancosAlrededor(exportacion));
    c.AgregarSi(noTP && !metodo.isEmpty(), QStringLiteral("MetodoPago"), metodo);
    c.Agregar(QStringLiteral("LugarExpedicion"), Recortado(d(10)));
    const QString confirmacion = Recortado(d(11));
    c.AgregarSi(!confirmacion.isEmpty(), QStringLiteral("Confirmacion"), confirmacion);

    // Only a global document looks for INFORMACIONGLOBAL, and only its first row in order is used.
    if (global) {
        Consulta g(QStringLiteral("SELECT COALESCE(PERIODICIDAD, ''), COALESCE(MESES, ''), COALESCE(") +
                   Mod_Tablas_Catalogos_40::ColumnaAnio +
                   QStringLiteral(", '') FROM INFORMACIONGLOBAL WHERE SERIE = ? AND FOLIO = ? "
                                  "ORDER BY 1, 2, 3 LIMIT 1"));
        g.Reutilizable();
        g << serie << folio;
        if (!g.Ejecutar())
            return Fallar(error, g);
        if (g.Siguiente()) {
            Elemento &e = c.Hijo(QStringLiteral("cfdi:InformacionGlobal"), QStringLiteral("\t\t "));
            e.Agregar(QStringLiteral("Periodicidad"), Recortado(g.Valor(0)));
            e.Agregar(QStringLiteral("Meses"), Recortado(g.Valor(1)));
            e.Agregar(QString::fromUtf8("Año"), Recortado(g.Valor(2)));
        }
    }
    // Related documents are read only when the header's COMP_RELACIONADOS flag is 1.
    if (d(20).toInt() == 1 && !Relacionados(serie, folio, c, error))
        return false;

    Elemento &emisor = c.Hijo(QStringLiteral("cfdi:Emisor"), QStringLiteral("\t"));
    // As the receipt writes it: a company row typed in small letters must not
    // issue an Rfc the authority's schema refuses.
    emisor.Agregar(QStringLiteral("Rfc"), Mayusculas(varsis.at(0)));
    emisor.Agregar(QStringLiteral("Nombre"), ModEstandar::SinBlancosAlrededor(varsis.at(1).toString().toUpper()));
    emisor.Agregar(QStringLiteral("RegimenFiscal"), Recortado(d(12)));
    const QString fac = Recortado(varsis.at(2));
    // Presence is tested on the untrimmed text, so a value made only of blanks still writes the
    // attribute, with an empty value.
    emisor.AgregarSi(!varsis.at(2).toString().isEmpty(), QStringLiteral("FacAtrAdquirente"), fac);

    Elemento &receptor = c.Hijo(QStringLiteral("cfdi:Receptor"), QStringLiteral("\t"));
    receptor.Agregar(QStringLiteral("Rfc"),
                     ModEstandar::SinBlancosAlrededor(Mod_Cadena_33::NormalizarValorCadena(rfcDoc).toUpper()));
    const QString nombre = ModEstandar::SinBlancosAlrededor(ModEstandar::NormalizarTextoConEnie(d(14).toString()));
    // Marked required, so a missing name still puts its "|" into the string while the XML leaves
    // it out.
    receptor.AgregarSi(!Recortado(d(14)).isEmpty(), QStringLiteral("Nombre"), nombre, Marca::Requerido);
    // For either RFC in generico, the fiscal domicile is taken from LugarExpedicion, not from the
    // receiver's CP.
    receptor.Agregar(QStringLiteral("DomicilioFiscalReceptor"), generico ? Recortado(d(10)) : Limpio(d(15)));
    // ResidenciaFiscal and NumRegIdTrib appear only for COMERCIO_EXTERIOR outside a VENTA GLOBAL,
    // and only when both values are present.
    const bool extranjero = complemento == QLatin1String("COMERCIO_EXTERIOR") && !ventaGlobal &&
                            !Recortado(d(16)).isEmpty() && !Recortado(d(17)).isEmpty();
    receptor.AgregarSi(extranjero, QStringLiteral("ResidenciaFiscal"), Limpio(d(16)));
    receptor.AgregarSi(extranjero, QStringLiteral("NumRegIdTrib"), Limpio(d(17)));
    receptor.Agregar(QStringLiteral("RegimenFiscalReceptor"), generico ? QStringLiteral("616") : Recortado(d(18)));
    receptor.Agregar(QStringLiteral("UsoCFDI"), global ? QStringLiteral("S01") : Limpio(d(19)));

    // Every tax and customs row of the document at once, in a total order so
    // that both engines give the same text.
    Consulta imp(QStringLiteral(
        "SELECT CONTROL, RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE FROM IMPUESTOS "
        "WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(CONTROL, 0), COALESCE(PARTIDA, 0), "
        "COALESCE(RETENCIONOTRASLADO, ''), COALESCE(IMPUESTO, ''), COALESCE(TIPOFACTOR, ''), "
        "COALESCE(TASAOCUOTA, 0), COALESCE(BASE, 0), COALESCE(IMPORTE, 0)"));
    imp.Reutilizable();
    imp << serie << folio;
    imp.NumerosExactos();
    if (!imp.Ejecutar())
        return Fallar(error, imp);
    QList<Impuesto> impuestos;
    // A line's rows by its control number, in the order read.
    QHash<qint64, QList<qsizetype>> impuestosDe;
    while (imp.Siguiente()) {
        const bool traslado = Igual(imp.Valor(1), "Traslado");
        // Rows that are neither Traslado nor Retencion are skipped entirely.
        if (!traslado && !Igual(imp.Valor(1), "Retencion"))
            continue;
        impuestos.append({imp.Valor(0), traslado, imp.Valor(2), imp.Valor(3), imp.Valor(4), imp.Valor(5),
                          imp.Valor(6)});
        if (!impuestos.last().control.isNull())
            impuestosDe[impuestos.last().control.toLongLong()].append(impuestos.size() - 1);
    }
    Consulta adu(QStringLiteral("SELECT CONTROL, NOPEDIMENTOCONCATENADO FROM DATOSADUANALES WHERE SERIE = ? AND "
                                "FOLIO = ? ORDER BY COALESCE(CONTROL, 0), COALESCE(NOPEDIMENTOCONCATENADO, '')"));
    adu.Reutilizable();
    // The customs query binds the trimmed series, unlike the other queries, which bind the series
    // as given.
    adu << serieRecortada << folio;
    if (!adu.Ejecutar())
        return Fallar(error, adu);
    QHash<qint64, QStringList> aduanasDe;
    while (adu.Siguiente())
        if (!adu.Valor(0).isNull())
            aduanasDe[adu.Valor(0).toLongLong()].append(Recortado(adu.Valor(1)));

    // The numbers in the ORDER BY refer to positions in the select list.
    Consulta lin(QStringLiteral("SELECT CONTROL, COALESCE(CLAVEPRODSERV, ''), COALESCE(ARTICULO, ''), CANTIDAD, "
                                "COALESCE(CLAVEUNIDAD, ''), COALESCE(UNIDAD, ''), COALESCE(DESCRIPCION, ''), PRECIO, "
                                "IMPORTE, COALESCE(DESCUENTOART, 0), COALESCE(OBJETOIMP, ''), "
                                "COALESCE(CLAVEPREDIAL, '') FROM ") +
                 tipo.tablaLineas +
                 QStringLiteral(" WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(PARTIDA, 0), COALESCE(CONTROL, 0), "
                                "2, 3, COALESCE(CANTIDAD, 0), 5, 6, 7, COALESCE(PRECIO, 0), COALESCE(IMPORTE, 0), "
                                "10, 11, 12"));
    lin.Reutilizable();
    lin << serie << folio;
    lin.NumerosExactos();
    if (!lin.Ejecutar())
        return Fallar(error, lin);
    Elemento &conceptos = c.Hijo(QStringLiteral("cfdi:Conceptos"), QStringLiteral("\t"));
    conceptos.cierreAparte = true;
    // When any concept has a discount and the header's own discount was not written, Descuento is
    // inserted at lugarDescuento after the loop, holding the header's value.
    bool conceptoConDescuento = false;
    while (lin.Siguiente()) {
        const auto l = [&lin](int i) { return lin.Valor(i); };
        Elemento &k = conceptos.Hijo(QStringLiteral("cfdi:Concepto"), QStringLiteral("\t\t"));
        k.cierreAparte = true;
        k.Agregar(QStringLiteral("ClaveProdServ"), Recortado(l(1)));
        k.AgregarSi(!Recortado(l(2)).isEmpty(), QStringLiteral("NoIdentificacion"), Limpio(l(2)));
        k.Agregar(QStringLiteral("Cantidad"), Numero(l(3), Seis));
        k.Agregar(QStringLiteral("ClaveUnidad"), Limpio(l(4)));
        k.AgregarSi(!Recortado(l(5)).isEmpty() && !ventaGlobal, QStringLiteral("Unidad"), Limpio(l(5)));
        k.Agregar(QStringLiteral("Descripcion"), Limpio(l(6)));
        k.Agregar(QStringLiteral("ValorUnitario"), Numero(l(7), Seis));
        k.Agregar(QStringLiteral("Importe"), Numero(l(8), Seis));
        // Only a discount above zero is written for the concept.
        const bool conDescuento = ModEstandar::LeerImporte(l(9), Escala) > Decimal();
        k.AgregarSi(conDescuento, QStringLiteral("Descuento"), Numero(l(9), Seis));
        conceptoConDescuento = conceptoConDescuento || conDescuento;
        const QString objeto = l(10).toString();
        k.Agregar(QStringLiteral("ObjetoImp"), ModEstandar::SinBlancosAlrededor(objeto));
        // A line without a control number owns no tax or customs row.
        const std::optional<qint64> control =
            l(0).isNull() ? std::nullopt : std::optional<qint64>(l(0).toLongLong());
        // Concept taxes are written only when ObjetoImp is exactly "02"; transfers come before
        // withholdings.
        if (objeto == QLatin1String("02")) {
            QList<Impuesto> traslados, retenciones;
            if (control)
                for (const qsizetype n : impuestosDe.value(*control))
                    (impuestos.at(n).traslado ? traslados : retenciones).append(impuestos.at(n));
            if (!traslados.isEmpty() || !retenciones.isEmpty()) {
                Elemento &ki = k.Hijo(QStringLiteral("cfdi:Impuestos"), QStringLiteral("\t\t\t"));
                if (!traslados.isEmpty()) {
                    Elemento &t = ki.Hijo(QStringLiteral("cfdi:Traslados"), QStringLiteral("\t\t\t\t"));
                    for (const Impuesto &i : traslados)
                        AtributosImpuesto(t.Hijo(QStringLiteral("cfdi:Traslado"), QStringLiteral("\t\t\t\t\t")), i,
                                          false);
                }
                if (!retenciones.isEmpty()) {
                    Elemento &r = ki.Hijo(QStringLiteral("cfdi:Retenciones"), QStringLiteral("\t\t\t\t"));
                    for (const Impuesto &i : retenciones)
                        AtributosImpuesto(r.Hijo(QStringLiteral("cfdi:Retencion"), QStringLiteral("\t\t\t\t\t")), i,
                                          true);
                }
            }
        }
        // Customs numbers are left out of the concepts for COMERCIO_EXTERIOR documents.
        if (complemento != QLatin1String("COMERCIO_EXTERIOR") && control)
            for (const QString &numero : aduanasDe.value(*control))
                k.Hijo(QStringLiteral("cfdi:InformacionAduanera"), QStringLiteral("\t\t\t"))
                    .Agregar(QStringLiteral("NumeroPedimento"), numero);
        const QString predial = Recortado(l(11));
        if (!predial.isEmpty())
            k.Hijo(QStringLiteral("cfdi:CuentaPredial"), QStringLiteral("\t\t\t"))
                .Agregar(QStringLiteral("Numero"), predial);
    }

    // The schema asks for the document's discount whenever a concept has
    // one, also when their sum rounds to nothing in the currency.
    if (noTP && !descuentoPropio && conceptoConDescuento)
        c.Insertar(lugarDescuento, QStringLiteral("Descuento"), Numero(descuento, patron), Marca::Opcional);
    // The document-level summary is built only for kinds other than T and P; its totals come from
    // the header, with NULL read as 0.
    if (noTP)
        ImpuestosDelDocumento(c, impuestos, d(23), d(24), patron);

    // Leer always places the stamp in a Complemento of its own. The UUID is set only when reading
    // for the file, so only then is the stored stamp appended.
    lectura.lugarTimbre = LugarTimbre::Propio;
    if (!lectura.uuid.isEmpty())
        Timbrar(lectura, e.timbrado);
    return true;
}

} // namespace ComprobanteCfdi40
