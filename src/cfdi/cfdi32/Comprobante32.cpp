/*
 * Reads the rows of one stored CFDI 3.2 or 3.0 document and builds the ArbolCfdi tree from which
 * both its original string and its XML file are rendered. Leer loads the header through Cfdi33
 * (with the electronic row and certificate when reading for the file) and refuses duplicates. It
 * then adds the comprobante attributes, the issuer from VARSIS, the issuing branch, the receiver,
 * the lines with their customs data and a fixed tax block, marking how each attribute enters the
 * string. For the string, Leer stops after the taxes. For the file, it appends addenda, verifies
 * the stored seal against the tree's own string and attaches the stamp. Completar turns a tree
 * read for the string into the file's tree after sealing, without rereading the rows.
 */
#include "Comprobante32.h"

#include "cfdi/cfdi33/AddendaCfdi.h"
#include "cfdi/cfdi33/Cfdi33.h"

#include "core/base/Formato.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "pki/PKI.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;
using namespace ComprobanteCfdi40;

namespace Comprobante32 {

namespace {

const QString PatronImporte = QStringLiteral("########0.00");
const QString PatronCantidad = QStringLiteral("########0.00##");

// Unlike Texto, this keeps Ñ and does no normalising; it is used for keys, RFCs, codes and
// numbers.
QString SinBlancos(const QVariant &v)
{
    return ModEstandar::SinBlancosAlrededor(v.toString());
}

// A value the schema requires: refused, naming it, when it comes out empty.
bool Requerido(const QString &valor, const QString &que, ErrorBD &error)
{
    // Callers pass values already trimmed by Texto or SinBlancos, so a value made only of blanks
    // counts as empty here.
    if (!valor.isEmpty())
        return true;
    return Rechazar(error, QStringLiteral("el documento no tiene ") + que);
}

// An address of seven values (calle, colonia, localidad, municipio, estado,
// pais, codigoPostal), each written only when it has a value.
void Domicilio(Elemento &e, const QVariantList &valores, Marca marcaCalle, Marca marcaResto)
{
    // The order must match the callers' column order (DIRECCION, COLONIA, CIUDAD, DELEGACION,
    // ESTADO, PAIS, CP), so CIUDAD becomes localidad and DELEGACION becomes municipio.
    static const char *const nombres[] = {"calle", "colonia", "localidad", "municipio",
                                          "estado", "pais", "codigoPostal"};
    // valores must hold at least seven items.
    for (int i = 0; i < 7; ++i) {
        // The postal code is normalised and trimmed but keeps Ñ; the other six values go through
        // Texto.
        const QString valor = i == 6 ? SinBlancos(ModEstandar::NormalizarTexto(valores.at(i).toString()))
                                     : Texto(valores.at(i));
        // The schema requires the country wherever an address is written;
        // the 3.0 fiscal address requires street, municipality, state and
        // postal code too.
        const Marca m = i == 5 ? Marca::Requerido : (i == 0 || i == 3 || i == 4 || i == 6) ? marcaCalle : marcaResto;
        // An empty value is left out even when it is marked Requerido; callers check the parts
        // they need beforehand (TienePais, and the 3.0 loop in Leer).
        e.AgregarSi(!valor.isEmpty(), QString::fromLatin1(nombres[i]), valor, m);
    }
}

// The certificate number a new electronic row takes: VARSIS's, or for
// discount and debit notes the series' active APROBACION row's, with no
// fallback to VARSIS (the table or its column may be missing).
bool NumeroCertificado(const QString &serie, Lectura &lectura, ErrorBD &error)
{
    const QString documento = QStringLiteral(" de la serie ") + ModEstandar::SinBlancosAlrededor(serie);
    QList<QVariantList> filas;
    // For invoices and credit notes the first VARSIS row gives the number; with no VARSIS row,
    // filas stays empty and the blank-number check below refuses.
    if (!CertificadoDeAprobacion(lectura.tipo.tablaDocumento)) {
        if (!Cfdi33::Filas(QStringLiteral("SELECT CERTIFICADO FROM VARSIS"), {}, 1, filas, error))
            return false;
    } else {
        QSqlDatabase db = ModEstandar::ConexionPrincipal();
        // The column is probed first because APROBACION or its CERTIFICADO column may be absent;
        // when it is absent, filas stays empty and the note is refused just below.
        const SondaColumna sonda =
            Dialecto::De(db).ProbarColumna(db, QStringLiteral("APROBACION"), QStringLiteral("CERTIFICADO"));
        if (!sonda.ok) {
            error = sonda.error;
            return false;
        }
        // With several active rows, ORDER BY and LIMIT 1 pick the lowest certificate, so repeated
        // reads choose the same one.
        if (sonda.existe &&
            !Cfdi33::Filas(QStringLiteral("SELECT CERTIFICADO FROM APROBACION WHERE SERIE = ? AND ACTIVO = 1 "
                                          "AND CERTIFICADO IS NOT NULL ORDER BY CERTIFICADO LIMIT 1"),
                           {serie}, 1, filas, error))
            return false;
        if (filas.isEmpty())
            return Rechazar(error, QStringLiteral("no hay un certificado aprobado activo") + documento);
    }
    // The number is trimmed; a NULL or blank value is refused on the next line.
    lectura.noCertificado = SinBlancos(filas.value(0).value(0));
    if (lectura.noCertificado.isEmpty())
        return Rechazar(error, QStringLiteral("no hay número de certificado") + documento);
    return true;
}

bool TienePais(const QVariantList &valores)
{
    // Index 5 is the country in the seven-value address layout; callers omit an address without a
    // country entirely.
    return !Texto(valores.at(5)).isEmpty();
}

// The series' own folder in CLAFIEL, which some installations keep, in
// place of the branches' one; the table may be missing.
bool CarpetaClafiel(const QString &serie, QString &carpeta, ErrorBD &error)
{
    QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, QStringLiteral("CLAFIEL"), QStringLiteral("RUTA"));
    if (!sonda.ok) {
        error = sonda.error;
        return false;
    }
    // A missing table or column is not an error: carpeta keeps whatever it held.
    if (!sonda.existe)
        return true;
    QList<QVariantList> rutas;
    if (!Cfdi33::Filas(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ? AND RUTA IS NOT NULL ORDER BY RUTA"),
                       {ModEstandar::SinBlancosAlrededor(serie)}, 1, rutas, error))
        return false;
    // Rows come ordered by RUTA, so the first non-blank path in that order wins and is stored
    // untrimmed; with none, carpeta is unchanged.
    for (const QVariantList &r : rutas)
        if (!ModEstandar::SinBlancosAlrededor(r.at(0).toString()).isEmpty()) {
            carpeta = r.at(0).toString();
            break;
        }
    return true;
}

} // namespace

QString Texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    return ModEstandar::SinBlancosAlrededor(
        ModEstandar::NormalizarTexto(v.toString()).replace(QChar(0x00D1), QChar(0x00F1)));
}

QString Version(const QVariant &fecha)
{
    // The first four characters of the date text are taken as the year: 2011 or lower gives 3.0,
    // anything higher gives 3.2, and text that does not start with a number gives 0 and so 3.0.
    return TextoFecha(fecha).left(4).toInt() > 2011 ? QStringLiteral("3.2") : QStringLiteral("3.0");
}

QString FechaDelDocumento(const QString &cadenaGuardada, const QVariant &fecha)
{
    // The file must carry exactly the date the stored string was sealed with, or the seal check in
    // Leer fails; an empty string or one in another shape falls back to TextoFecha.
    static const QRegularExpression guardada(QStringLiteral("^\\|\\|3\\.[02]\\|([^|]+)\\|"));
    const QRegularExpressionMatch m = guardada.match(cadenaGuardada);
    if (m.hasMatch())
        return m.captured(1);
    return TextoFecha(fecha);
}

void Moneda(const QVariant &moneda, const QVariant &tipoCambio, QString &tipoCambioTexto, QString &monedaTexto)
{
    // The code is compared uppercased, so "pesos" matches PESOS, which gives MXN and forces
    // TipoCambio to 1.00 whatever was stored. A NULL currency leaves Moneda empty but keeps the
    // formatted stored rate. An unknown code passes through trimmed, with Ñ as ñ, and is not
    // uppercased.
    const QString clave = SinBlancos(moneda).toUpper();
    tipoCambioTexto = Cfdi33::Numero(tipoCambio, PatronImporte);
    if (moneda.isNull()) {
        monedaTexto.clear();
    } else if (clave == QLatin1String("P") || clave == QLatin1String("M") || clave == QLatin1String("PESOS") ||
               clave == QLatin1String("MXN")) {
        tipoCambioTexto = QStringLiteral("1.00");
        monedaTexto = QStringLiteral("MXN");
    } else if (clave == QLatin1String("D") || clave == QLatin1String("U") || clave == QLatin1String("DOLARES")) {
        monedaTexto = QStringLiteral("USD");
    } else if (clave == QLatin1String("E") || clave == QLatin1String("EUROS")) {
        monedaTexto = QStringLiteral("EUR");
    } else {
        monedaTexto = SinBlancos(moneda).replace(QChar(0x00D1), QChar(0x00F1));
    }
}

QString MetodoDePago(const QVariant &metodo)
{
    const QString texto = Texto(metodo);
    static const QRegularExpression digito(QStringLiteral("[0-9]"));
    // For example "Efectivo" has no digit and returns as cleaned text; "02, 03" has digits, so
    // only its digits and commas are kept.
    if (!texto.contains(digito))
        return texto;
    return ModEstandar::SoloNumerosYComas(texto);
}

QString FechaAduana(const QVariant &fecha)
{
    // A date-typed value is formatted directly. Text is tried as ISO on its first ten characters,
    // so a time part is ignored, and then as dd/MM/yyyy on the whole text; anything else gives
    // empty, which Leer refuses.
    if (fecha.typeId() == QMetaType::QDate || fecha.typeId() == QMetaType::QDateTime)
        return fecha.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString texto = SinBlancos(fecha);
    QDate d = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool CertificadoDeAprobacion(const QString &tablaDocumento)
{
    // Compared without case, so the table name matches whatever case the series' type stores.
    return tablaDocumento.compare(QLatin1String("NOTASDESC"), Qt::CaseInsensitive) == 0 ||
           tablaDocumento.compare(QLatin1String("NOTASCARGO"), Qt::CaseInsensitive) == 0;
}

bool LeerArchivo(const QString &serie, int folio, Lectura &lectura, ErrorBD &error)
{
    return Comprobante32::Leer(serie, folio, Para::Archivo, lectura, error);
}

bool Completar(const QString &serie, int folio, Lectura &lectura, const QString &sello, ErrorBD &error)
{
    std::shared_ptr<const PKI::Certificado> certificado;
    // The certificate is looked up by the number the string was built with. Folder and addenda are
    // added here because Leer for the string returns before adding them.
    if (!Cfdi33::CertificadoDelSello(serie, lectura.noCertificado, certificado, error) ||
        !CarpetaClafiel(serie, lectura.tipo.carpeta, error) || !AddendaCfdi::Agregar(serie, folio, lectura.raiz, error))
        return false;
    // Only the seal and certificate attributes change; each is shown in the XML only when
    // non-empty. No seal is verified here, unlike in Leer for the file.
    for (ArbolCfdi::Atributo &a : lectura.raiz.atributos)
        if (a.nombre == QLatin1String("sello") || a.nombre == QLatin1String("certificado")) {
            a.valor = a.nombre == QLatin1String("sello") ? sello : certificado->Base64();
            a.enXml = !a.valor.isEmpty();
        }
    lectura.sello = sello;
    return true;
}

bool Leer(const QString &serie, int folio, Para para, Lectura &lectura, ErrorBD &error)
{
    // Starts from an empty Lectura so nothing of an earlier read leaks in; after a failure lectura
    // may hold a partial tree.
    lectura = {};
    QVariantList fila;
    Electronicos e;
    std::shared_ptr<const PKI::Certificado> certificado;
    const bool archivo = para == Para::Archivo;
    // The order fixes the d(i) indexes below: 0 SERIE, 1 FECHA, 2 PLAZO, 3 SUBTOTAL, 7 TOTAL, 8–10
    // the 3.2 payment data, 11 SUCURSAL, 12 REGIMEN, 13–14 the receiver, 15–21 its address, 22
    // PORCENTAJEIVA, 23 RETIVA, 24 RETISR, 25 TOTALIMPUESTO, 26 IEPS, 27 PORCENTAJEIEPS.
    const QString columnas = QStringLiteral("SERIE, FECHA, PLAZO, SUBTOTAL, DESCUENTO, MONEDA, TIPOCAMBIO, TOTAL, METODOPAGO, "
                           "LUGAREXPEDICION, NUMCTAPAG, SUCURSAL, REGIMEN, RFC, NOMBRE, DIRECCION, COLONIA, "
                           "CIUDAD, DELEGACION, ESTADO, PAIS, CP, PORCENTAJEIVA, RETIVA, RETISR, TOTALIMPUESTO, "
                           "IEPS, PORCENTAJEIEPS");
    // For the file, LeerDocumento also fills e and the certificate; for the string only the header
    // is read, so e stays default and certificado stays null.
    if (archivo ? !Cfdi33::LeerDocumento(serie, folio, columnas, lectura, fila, e, certificado, error)
                : !Cfdi33::LeerEncabezado(serie, folio, columnas, lectura, fila, error))
        return false;
    const auto d = [&fila](int i) { return fila.at(i); };
    const QString documento = serie + QString::number(folio);
    {
        // Another branch's document under the same series and folio would
        // lend this one its receiver.
        QList<QVariantList> cuantos;
        if (!Cfdi33::Filas(QStringLiteral("SELECT COUNT(*) FROM ") + lectura.tipo.tablaDocumento +
                               QStringLiteral(" WHERE SERIE = ? AND FOLIO = ?"),
                           {serie, folio}, 1, cuantos, error))
            return false;
        // A duplicate series and folio is refused before any tree is built.
        if (cuantos.value(0).value(0).toInt() > 1)
            return Rechazar(error, QStringLiteral("hay más de un documento ") + documento);
    }
    QString cadenaGuardada;
    // The file needs the series folder and the stored string for its date; the string needs the
    // certificate number that the new electronic row will take.
    if (archivo) {
        if (!CarpetaClafiel(serie, lectura.tipo.carpeta, error))
            return false;
        QList<QVariantList> filas;
        if (!Cfdi33::Filas(QStringLiteral("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                           {serie, folio}, 1, filas, error))
            return false;
        // With no electronic row the stored string is empty, and the file's date falls back to the
        // document's own.
        cadenaGuardada = filas.value(0).value(0).toString();
    } else if (!NumeroCertificado(serie, lectura, error)) {
        return false;
    }

    const QString version = Version(d(1));
    const bool v32 = version == QLatin1String("3.2");
    // Credit and discount notes are egreso; every other table is ingreso.
    const bool egreso = lectura.tipo.tablaDocumento.compare(QLatin1String("NOTASCRED"), Qt::CaseInsensitive) == 0 ||
                        lectura.tipo.tablaDocumento.compare(QLatin1String("NOTASDESC"), Qt::CaseInsensitive) == 0;

    // c refers to lectura.raiz, so every addition below lands in the result.
    Elemento &c = lectura.raiz;
    c.nombre = QStringLiteral("cfdi:Comprobante");
    // The namespace and schema attributes are marked Ninguna, as series and folio are below, so
    // the string leaves them out.
    c.Agregar(QStringLiteral("xmlns:cfdi"), Ns, Marca::Ninguna);
    c.Agregar(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
              Marca::Ninguna);
    c.Agregar(QStringLiteral("xsi:schemaLocation"),
              Ns + (v32 ? QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv32.xsd")
                        : QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv3.xsd")),
              Marca::Ninguna);
    c.Agregar(QStringLiteral("version"), version);
    // The series and folio identify the document in the file; neither
    // version's string carries them, so the seal does not cover them.
    const QString serieTexto = SinBlancos(d(0));
    c.AgregarSi(!serieTexto.isEmpty(), QStringLiteral("serie"), serieTexto, Marca::Ninguna);
    c.Agregar(QStringLiteral("folio"), QString::number(folio), Marca::Ninguna);
    // The file takes its date from the stored string so the seal verifies; the string uses the
    // document's date as it is now.
    c.Agregar(QStringLiteral("fecha"), archivo ? FechaDelDocumento(cadenaGuardada, d(1)) : TextoFecha(d(1)));
    // Room for the seal and the certificate, which only the file shows.
    c.Agregar(QStringLiteral("sello"), lectura.sello, Marca::Ninguna);
    // The attribute is always in the tree but reaches the XML only when there is a seal.
    c.atributos.last().enXml = !lectura.sello.isEmpty();
    c.Agregar(QStringLiteral("tipoDeComprobante"), egreso ? QStringLiteral("egreso") : QStringLiteral("ingreso"));
    c.Agregar(QStringLiteral("formaDePago"), QStringLiteral("Pago en una sola exhibicion"));
    // The file shows the number stored in the electronic row; the string uses the one
    // NumeroCertificado just chose.
    c.Agregar(QStringLiteral("noCertificado"), archivo ? e.noCertificado : lectura.noCertificado, Marca::Ninguna);
    c.Agregar(QStringLiteral("certificado"), certificado ? certificado->Base64() : QString(), Marca::Ninguna);
    // certificado is null when reading for the string, so the attribute stays out of the XML.
    c.atributos.last().enXml = certificado != nullptr;
    // A PLAZO of 0 gives CONTADO; NULL or any other term gives CREDITO.
    c.Agregar(QStringLiteral("condicionesDePago"),
              !d(2).isNull() && d(2).toLongLong() == 0 ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"),
              Marca::Opcional);
    // Only subtotal and total must be present; discount, currency and rate may be NULL.
    if (d(3).isNull() || d(7).isNull())
        return Rechazar(error, QStringLiteral("el documento ") + documento + QStringLiteral(" no tiene importes"));
    c.Agregar(QStringLiteral("subTotal"), Cfdi33::Numero(d(3), PatronImporte));
    c.Agregar(QStringLiteral("descuento"), Cfdi33::Numero(d(4), PatronImporte), Marca::Opcional);
    QString tipoCambio, moneda;
    Moneda(d(5), d(6), tipoCambio, moneda);
    c.Agregar(QStringLiteral("TipoCambio"), tipoCambio, Marca::Opcional);
    c.AgregarSi(!moneda.isEmpty(), QStringLiteral("Moneda"), moneda);
    c.Agregar(QStringLiteral("total"), Cfdi33::Numero(d(7), PatronImporte));
    // Only 3.2 carries payment method, place of issue and account. An account shorter than four
    // characters is dropped: "12" is left out, "1234" is written.
    if (v32) {
        const QString metodo = MetodoDePago(d(8));
        const QString lugar = Texto(d(9));
        if (!Requerido(metodo, QStringLiteral("método de pago"), error) ||
            !Requerido(lugar, QStringLiteral("lugar de expedición"), error))
            return false;
        c.Agregar(QStringLiteral("metodoDePago"), metodo);
        c.Agregar(QStringLiteral("LugarExpedicion"), lugar);
        const QString cuenta = SinBlancos(d(10));
        c.AgregarSi(cuenta.size() >= 4, QStringLiteral("NumCtaPago"), cuenta);
    }

    // The issuer, from the settings row.
    QList<QVariantList> varsis;
    // Nine columns are read and only the first VARSIS row is used; no row at all is refused.
    if (!Cfdi33::Filas(QStringLiteral("SELECT RFC, CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, "
                                      "PAIS, CP FROM VARSIS"),
                       {}, 9, varsis, error))
        return false;
    if (varsis.isEmpty())
        return Rechazar(error, QStringLiteral("no hay datos de la empresa"));
    const QVariantList &v = varsis.first();
    const QString rfcEmisor = SinBlancos(v.at(0));
    const QString nombreEmisor = Texto(v.at(1));
    if (!Requerido(rfcEmisor, QStringLiteral("RFC del emisor"), error) ||
        !Requerido(nombreEmisor, QStringLiteral("nombre del emisor"), error))
        return false;
    Elemento &emisor = c.Hijo(QStringLiteral("cfdi:Emisor"), QStringLiteral("\t"));
    emisor.Agregar(QStringLiteral("rfc"), rfcEmisor);
    // 3.0 requires the issuer's name; 3.2 makes it optional.
    emisor.Agregar(QStringLiteral("nombre"), nombreEmisor, v32 ? Marca::Opcional : Marca::Requerido);
    // fiscal holds DIRECCION through CP in the seven-value order Domicilio expects.
    const QVariantList fiscal = v.mid(2, 7);
    // 3.2 writes the fiscal address only when it has a country. 3.0 always writes it, after
    // checking that street, municipality, state, country and postal code are non-empty.
    if (!v32 || TienePais(fiscal)) {
        // 3.0 requires the fiscal address whole.
        if (!v32)
            for (int i : {0, 3, 4, 5, 6})
                if (!Requerido(i == 6 ? SinBlancos(fiscal.at(i)) : Texto(fiscal.at(i)),
                               QStringLiteral("domicilio fiscal completo"), error))
                    return false;
        Domicilio(emisor.Hijo(QStringLiteral("cfdi:DomicilioFiscal"), QStringLiteral("\t\t")), fiscal,
                  Marca::Requerido, Marca::Opcional);
    }
    QList<QVariantList> sucursal;
    // The branch comes from the document's SUCURSAL; with no branch row, or no country in it,
    // ExpedidoEn is left out.
    if (!Cfdi33::Filas(QStringLiteral("SELECT DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP FROM "
                                      "SUCURSALES WHERE SUCURSAL = ?"),
                       {d(11)}, 7, sucursal, error))
        return false;
    if (!sucursal.isEmpty() && TienePais(sucursal.first()))
        Domicilio(emisor.Hijo(QStringLiteral("cfdi:ExpedidoEn"), QStringLiteral("\t\t")), sucursal.first(),
                  Marca::Opcional, Marca::Opcional);
    // The fiscal regime is required and written only in 3.2.
    if (v32) {
        const QString regimen = Texto(d(12));
        if (!Requerido(regimen, QStringLiteral("régimen fiscal"), error))
            return false;
        emisor.Hijo(QStringLiteral("cfdi:RegimenFiscal"), QStringLiteral("\t\t"))
            .Agregar(QStringLiteral("Regimen"), regimen);
    }

    const QString rfc = SinBlancos(d(13));
    const QString nombre = Texto(d(14));
    if (!Requerido(rfc, QStringLiteral("RFC del receptor"), error) ||
        !Requerido(nombre, QStringLiteral("nombre del receptor"), error))
        return false;
    Elemento &receptor = c.Hijo(QStringLiteral("cfdi:Receptor"), QStringLiteral("\t"));
    receptor.Agregar(QStringLiteral("rfc"), rfc);
    receptor.Agregar(QStringLiteral("nombre"), nombre, Marca::Opcional);
    // The receiver's address is columns 15 to 21, in Domicilio's order; it is left out without a
    // country.
    const QVariantList domicilio = fila.mid(15, 7);
    if (TienePais(domicilio))
        Domicilio(receptor.Hijo(QStringLiteral("cfdi:Domicilio"), QStringLiteral("\t\t ")), domicilio,
                  Marca::Opcional, Marca::Opcional);

    // The customs rows of the document by article, the first one of each.
    QHash<QString, QVariantList> aduanas;
    {
        QList<QVariantList> filasAduana;
        // Sorting makes the row kept for each article the same on every read. Only trailing spaces
        // are chopped, so a padded key matches, and a NULL or blank article becomes the empty key.
        if (!Cfdi33::Filas(QStringLiteral("SELECT ARTICULO, NOPEDIMENTO, FECHAPEDIMENTO, ADUANA FROM DATOSADUANALES "
                                          "WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(ARTICULO, ''), "
                                          "COALESCE(NOPEDIMENTO, ''), COALESCE(ADUANA, '')"),
                           {ModEstandar::SinBlancosAlrededor(serie), folio}, 4, filasAduana, error))
            return false;
        for (const QVariantList &a : filasAduana) {
            QString articulo = a.at(0).toString();
            while (articulo.endsWith(u' '))
                articulo.chop(1);
            if (!aduanas.contains(articulo))
                aduanas.insert(articulo, a);
        }
    }

    QList<QVariantList> lineas;
    // tablaLineas comes from the series' type. Sorting by PARTIDA and then by the line's values
    // gives a stable line order, and so a stable string.
    if (!Cfdi33::Filas(QStringLiteral("SELECT CANTIDAD, UNIDAD, ARTICULO, DESCRIPCION, PRECIO, IMPORTE FROM ") +
                           lectura.tipo.tablaLineas +
                           QStringLiteral(" WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(PARTIDA, 0), "
                                          "COALESCE(ARTICULO, ''), COALESCE(DESCRIPCION, ''), "
                                          "COALESCE(CANTIDAD, 0), COALESCE(PRECIO, 0), COALESCE(IMPORTE, 0)"),
                       {serie, folio}, 6, lineas, error))
        return false;
    Elemento &conceptos = c.Hijo(QStringLiteral("cfdi:Conceptos"), QStringLiteral("\t"));
    conceptos.cierreAparte = true;
    for (const QVariantList &l : lineas) {
        const QString unidad = Texto(l.at(1));
        const QString articulo = Texto(l.at(2));
        const QString descripcion = Texto(l.at(3));
        // A unit is required only in 3.2; a description is always required.
        if ((v32 && !Requerido(unidad, QStringLiteral("unidad en una línea"), error)) ||
            !Requerido(descripcion, QStringLiteral("descripción en una línea"), error))
            return false;
        // Quantity, price and amount must all be present; a line missing any of them refuses the
        // whole document.
        if (l.at(0).isNull() || l.at(4).isNull() || l.at(5).isNull())
            return Rechazar(error, QStringLiteral("una línea del documento ") + documento +
                                       QStringLiteral(" no tiene cantidad, precio o importe"));
        Elemento &k = conceptos.Hijo(QStringLiteral("cfdi:Concepto"), QStringLiteral("\t\t"));
        k.Agregar(QStringLiteral("cantidad"), Cfdi33::Numero(l.at(0), PatronCantidad));
        k.AgregarSi(!unidad.isEmpty(), QStringLiteral("unidad"), unidad, v32 ? Marca::Requerido : Marca::Opcional);
        k.AgregarSi(!articulo.isEmpty(), QStringLiteral("noIdentificacion"), articulo);
        k.Agregar(QStringLiteral("descripcion"), descripcion);
        k.Agregar(QStringLiteral("valorUnitario"), Cfdi33::Numero(l.at(4), PatronCantidad));
        k.Agregar(QStringLiteral("importe"), Cfdi33::Numero(l.at(5), PatronImporte));
        // The lookup key is the raw article with only trailing spaces removed, built the same way
        // as the aduanas keys; noIdentificacion uses Texto instead.
        QString clave = l.at(2).toString();
        while (clave.endsWith(u' '))
            clave.chop(1);
        const auto aduana = aduanas.constFind(clave);
        if (aduana != aduanas.cend()) {
            k.cierreAparte = true;
            const QString numero = SinBlancos(aduana->at(1));
            const QString fecha = FechaAduana(aduana->at(2));
            const QString nombreAduana = Texto(aduana->at(3));
            // A customs number or date that is blank, or a date FechaAduana cannot read, refuses
            // the document.
            if (numero.isEmpty() || fecha.isEmpty())
                return Rechazar(error, QStringLiteral("los datos aduanales del artículo \"") + clave +
                                           QStringLiteral("\" no tienen número o fecha que se pueda leer"));
            // 3.0 requires the customs office; in 3.2 it is written only when present.
            if (!v32 && nombreAduana.isEmpty())
                return Rechazar(error, QStringLiteral("los datos aduanales del artículo \"") + clave +
                                           QStringLiteral("\" no dicen la aduana"));
            Elemento &a = k.Hijo(QStringLiteral("cfdi:InformacionAduanera"), QStringLiteral("\t\t"));
            a.Agregar(QStringLiteral("numero"), numero);
            a.Agregar(QStringLiteral("fecha"), fecha);
            a.AgregarSi(!nombreAduana.isEmpty(), QStringLiteral("aduana"), nombreAduana,
                        v32 ? Marca::Opcional : Marca::Requerido);
        }
    }

    // Every document carries both withholdings and both transfers, NULL as 0.
    const Decimal retIva = ModEstandar::LeerImporte(d(23), 6);
    const Decimal retIsr = ModEstandar::LeerImporte(d(24), 6);
    const Decimal iva = ModEstandar::LeerImporte(d(25), 6);
    const Decimal ieps = ModEstandar::LeerImporte(d(26), 6);
    // totalImpuestosRetenidos is RETIVA plus RETISR, and totalImpuestosTrasladados is
    // TOTALIMPUESTO plus IEPS; withholdings of 10 and 5 give 15.00.
    Elemento &impuestos = c.Hijo(QStringLiteral("cfdi:Impuestos"), QStringLiteral("\t"));
    impuestos.Agregar(QStringLiteral("totalImpuestosRetenidos"), Formato(retIva + retIsr, PatronImporte), Marca::Opcional);
    impuestos.atributos.last().trasHijo = 0;
    impuestos.Agregar(QStringLiteral("totalImpuestosTrasladados"), Formato(iva + ieps, PatronImporte), Marca::Opcional);
    impuestos.atributos.last().trasHijo = 1;
    Elemento &retenciones = impuestos.Hijo(QStringLiteral("cfdi:Retenciones"), QStringLiteral("\t"));
    retenciones.Hijo(QStringLiteral("cfdi:Retencion"), QStringLiteral("\t\t"))
        .Agregar(QStringLiteral("impuesto"), QStringLiteral("IVA"))
        .Agregar(QStringLiteral("importe"), Formato(retIva, PatronImporte));
    retenciones.Hijo(QStringLiteral("cfdi:Retencion"), QStringLiteral("\t\t"))
        .Agregar(QStringLiteral("impuesto"), QStringLiteral("ISR"))
        .Agregar(QStringLiteral("importe"), Formato(retIsr, PatronImporte));
    Elemento &traslados = impuestos.Hijo(QStringLiteral("cfdi:Traslados"), QStringLiteral("\t"));
    // The IVA rate is converted with toInt and then formatted, so a stored 16 gives 16.00; the
    // IEPS rate is formatted from its column as stored.
    traslados.Hijo(QStringLiteral("cfdi:Traslado"), QStringLiteral("\t\t"))
        .Agregar(QStringLiteral("impuesto"), QStringLiteral("IVA"))
        .Agregar(QStringLiteral("tasa"), Formato(Decimal(d(22).toInt()), PatronImporte))
        .Agregar(QStringLiteral("importe"), Formato(iva, PatronImporte));
    traslados.Hijo(QStringLiteral("cfdi:Traslado"), QStringLiteral("\t\t"))
        .Agregar(QStringLiteral("impuesto"), QStringLiteral("IEPS"))
        .Agregar(QStringLiteral("tasa"), Cfdi33::Numero(d(27), PatronImporte))
        .Agregar(QStringLiteral("importe"), Formato(ieps, PatronImporte));

    // The string ends here; the rest is the file's.
    if (!archivo)
        return true;
    // Addenda are added after the tax block and only for the file.
    if (!AddendaCfdi::Agregar(serie, folio, c, error))
        return false;
    // The stored seal is checked with SHA-1 over the string rendered from this very tree, so rows
    // changed after sealing are refused; an empty seal skips the check.
    if (!lectura.sello.isEmpty() &&
        !certificado->VerificarFirma(ArbolCfdi::CadenaOriginal(c).toUtf8(),
                                     QByteArray::fromBase64(lectura.sello.toLatin1()), PKI::Resumen::Sha1))
        return Rechazar(error, QStringLiteral("el sello guardado no corresponde a los datos del documento, "
                                              "que cambiaron después de sellarlo"));
    // Every 3.x file is marked Propio; the stamp from the electronic row is applied only when the
    // document has a UUID.
    lectura.lugarTimbre = LugarTimbre::Propio;
    if (!lectura.uuid.isEmpty())
        Timbrar(lectura, e.timbrado);
    return true;
}

} // namespace Comprobante32
