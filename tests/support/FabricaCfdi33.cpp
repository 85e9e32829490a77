/*
 * Builds stored CFDI 3.3 test documents and checks the files written from them. Base documents
 * come from Documento's defaults: an invoice, three kinds of note, and a payment receipt with no
 * lines. Entorno declares the note and payment series and folders on every branch and refills the
 * authority's catalogs. Insertar writes a document's header, lines, taxes, customs, related
 * documents, addenda and payment rows. Sellar has the writer produce the unsealed file, signs its
 * XSLT string with SHA-256 and can add a stamp, and FalloCfdi33 checks a written file with
 * xmllint, xsltproc and openssl. PrepararCaso goes first and Insertar before Sellar, since the
 * writer reads the stored rows.
 */
#include "FabricaCfdi33.h"

#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"

#include "cfdi/cfdi33/Mod_ArchivoXML_33Escritura.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace FabricaCfdi33 {

namespace {

// Table and column list are raw C strings joined into the SQL; each row in filas must have one
// value per listed column.
struct FilaCatalogo {
    const char *tabla;
    const char *columnas;
    QList<QVariantList> filas;
};

bool Catalogos()
{
    // The base documents here store descriptions such as "Egreso", "Nota", "Pago" and "Por
    // definir", and each has a row below. The row with a NULL code gives the note kinds a
    // description without a code.
    const QList<FilaCatalogo> catalogos = {
        {"CAT_FORMAPAGO",
         "C_FORMAPAGO, DESCRIPCION",
         {{u"01"_s, u"Efectivo"_s},
          {u"03"_s, u"Transferencia electrónica de fondos"_s},
          {u"99"_s, u"Por definir"_s}}},
        {"CAT_MONEDA",
         "C_MONEDA, DESCRIPCION, DECIMALES",
         {{u"MXN"_s, u"Peso Mexicano"_s, 2},
          {u"USD"_s, u"Dolar americano"_s, 2},
          {u"JPY"_s, u"Yen"_s, 0},
          {u"BHD"_s, u"Dinar de Bahrein"_s, 3},
          {u"XXX"_s, u"Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s, 0}}},
        {"CAT_TIPODECOMPROBANTE",
         "C_TIPODECOMPROBANTE, DESCRIPCION",
         {{u"I"_s, u"Ingreso"_s},
          {u"E"_s, u"Egreso"_s},
          {u"T"_s, u"Traslado"_s},
          {u"P"_s, u"Pago"_s},
          {QVariant(), u"Nota"_s}}},
        {"CAT_METODOPAGO",
         "C_METODOPAGO, DESCRIPCION",
         {{u"PUE"_s, u"Pago en una sola exhibición"_s},
          {u"PPD"_s, u"Pago en parcialidades o diferido"_s},
          {u"PIP"_s, u"Pago inicial y parcialidades"_s}}},
        {"CAT_REGIMENFISCAL",
         "C_REGIMENFISCAL, DESCRIPCION",
         {{u"601"_s, u"General de Ley Personas Morales"_s},
          {u"612"_s, u"Personas Físicas con Actividades Empresariales"_s}}},
        {"CAT_PAIS", "C_PAIS, DESCRIPCION", {{u"USA"_s, u"Estados Unidos (los)"_s}}},
        {"CAT_USOCFDI",
         "C_USOCFDI, DESCRIPCION",
         {{u"G01"_s, u"Adquisición de mercancias"_s},
          {u"G03"_s, u"Gastos en general"_s},
          {u"P01"_s, u"Por definir"_s}}},
        {"CAT_TIPORELACION",
         "C_TIPORELACION, DESCRIPCION",
         {{u"01"_s, u"Nota de crédito de los documentos relacionados"_s},
          {u"04"_s, u"Sustitución de los CFDI previos"_s}}},
        {"CAT_CLAVEPRODSERV",
         "C_CLAVEPRODSERV, DESCRIPCION",
         {{u"01010101"_s, u"No existe en el catálogo"_s}, {u"84111506"_s, u"Servicios de facturación"_s}}},
        {"CAT_CLAVEUNIDAD",
         "C_CLAVEUNIDAD, NOMBRE",
         {{u"H87"_s, u"Pieza"_s}, {u"ACT"_s, u"Actividad"_s}, {u"E48"_s, u"Unidad de servicio"_s}}},
        {"CAT_IMPUESTO",
         "C_IMPUESTO, DESCRIPCION",
         {{u"001"_s, u"ISR"_s}, {u"002"_s, u"IVA"_s}, {u"003"_s, u"IEPS"_s}}},
        {"CAT_TIPOCADENAPAGO", "C_TIPOCADENA, DESCRIPCION", {{u"01"_s, u"SPEI"_s}}},
    };
    // Each table is emptied before it is refilled, so every case starts from exactly these rows;
    // the first failure stops the loop, leaving earlier tables refilled.
    for (const FilaCatalogo &c : catalogos)
        if (!Ejecutar(u"DELETE FROM "_s + QLatin1String(c.tabla)) ||
            !InsertarFilas(QLatin1String(c.tabla), QLatin1String(c.columnas), c.filas))
            return false;
    return true;
}

QString Sat(const QString &relativa)
{
    return ArchivosSat::Ruta(relativa);
}

} // namespace

Linea LineaDescrita()
{
    // Product, unit and tax hold catalog descriptions, not codes, each matching a row of Catalogos
    // ("No existe en el catálogo" for 01010101, "Pieza" for H87, "IVA" for 002). impuestos[0]
    // relies on the default line's single tax.
    Linea l;
    l.claveProdServ = u"No existe en el catálogo"_s;
    l.claveUnidad = u"Pieza"_s;
    l.impuestos[0].impuesto = u"IVA"_s;
    return l;
}

Documento Factura()
{
    // Every field keeps its default: series A, folio 125, one line with one tax.
    return {};
}

Documento NotaCredito()
{
    Documento d;
    d.tabla = u"NOTASCRED"_s;
    d.tablaLineas = u"DETNCRED"_s;
    d.serie = u"NC"_s;
    d.folio = 7;
    d.tipo = u"Egreso"_s;
    // The relation type is the description that CAT_TIPORELACION pairs with code 01.
    d.relacionados = {
        {u"Nota de crédito de los documentos relacionados"_s, u"AAAAAAAA-1111-2222-3333-444444444444"_s}};
    return d;
}

Documento NotaCargo()
{
    Documento d;
    d.tabla = u"NOTASCARGO"_s;
    d.tablaLineas = u"DETNCARGO"_s;
    d.serie = u"NA"_s;
    d.folio = 8;
    d.tipo = u"Nota"_s;
    return d;
}

Documento NotaDescuento()
{
    // Built from NotaCargo, so it keeps the type "Nota" and every other value; only tables, series
    // and folio change.
    Documento d = NotaCargo();
    d.tabla = u"NOTASDESC"_s;
    d.tablaLineas = u"DETNDESC"_s;
    d.serie = u"ND"_s;
    d.folio = 9;
    return d;
}

Documento Recibo()
{
    // The table name "PAGOS_FAC" is what Insertar and Sellar test to treat a document as a
    // receipt.
    Documento d;
    d.tabla = u"PAGOS_FAC"_s;
    d.tablaLineas = u"DETPAGOS_FAC"_s;
    d.serie = u"P"_s;
    d.folio = 15;
    // A receipt carries zero totals, the XXX currency by its description, NULL payment form,
    // method, exchange rate and transferred total, no lines, and one default Pago with one default
    // Pagado.
    d.formaPago = QVariant();
    d.subtotal = u"0"_s;
    d.total = u"0"_s;
    d.moneda = u"Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s;
    d.tipoCambio = QVariant();
    d.tipo = u"Pago"_s;
    d.metodoPago = QVariant();
    d.usoCfdi = u"Por definir"_s;
    d.complemento = u"CRPagos"_s;
    d.totalTrasladados = QVariant();
    d.lineas = {};
    d.pagos = {Pago()};
    d.pagados = {Pagado()};
    return d;
}

bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    // salida->path() is read only after FabricaCfdi::PrepararCaso succeeded, since && stops at the
    // first failure; a slash is appended so the folder ends in one.
    return FabricaCfdi::PrepararCaso(base, motor, salida) && Entorno(salida->path() + u"/"_s);
}

bool Entorno(const QString &carpeta)
{
    // The UPDATE has no WHERE, so every branch row gets series NA, ND and P and the same folder
    // for all three kinds.
    return Ejecutar(
               u"UPDATE SUCURSALES SET SERIENOTACARGO = 'NA', SERIENOTADESCUENTO = 'ND', SERIEPAGO = 'P', "
               u"RUTANCA = ?, RUTANDC = ?, RUTAPAG = ?"_s,
               {carpeta, carpeta, carpeta}) &&
           Catalogos();
}

bool Insertar(const Documento &d, bool alReves)
{
    // The VARSIS update below has no WHERE and sets the contributor on every row; the header
    // always goes into branch S1.
    const bool recibo = d.tabla == u"PAGOS_FAC"_s;
    // COMP_RELACIONADOS is 1 exactly when the document lists related documents, otherwise 0.
    bool ok =
        Ejecutar(u"UPDATE VARSIS SET CONTRIBUYENTE = ?"_s, {d.contribuyente}) &&
        Ejecutar(u"INSERT INTO "_s + d.tabla +
                     u" (SUCURSAL, SERIE, FOLIO, FECHA, SUBTOTAL, DESCUENTO, TOTAL, MONEDA, TIPOCAMBIO, "
                     u"TIPODECOMPROBANTE, METODOPAGO, LUGAREXPEDICION, CONFIRMACION, REGIMEN, RFC, NOMBRE, "
                     u"RESIDENCIAFISCAL, NUMREGIDTRIB, USOCFDI, COMP_RELACIONADOS, COMPLEMENTO, VERSIONCFDI) "
                     u"VALUES ('S1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {d.serie,
                  d.folio,
                  d.fecha,
                  d.subtotal,
                  d.descuento,
                  d.total,
                  d.moneda,
                  d.tipoCambio,
                  d.tipo,
                  d.metodoPago,
                  d.lugar,
                  d.confirmacion,
                  d.regimen,
                  d.rfc,
                  d.nombre,
                  d.residencia,
                  d.numRegIdTrib,
                  d.usoCfdi,
                  d.relacionados.isEmpty() ? 0 : 1,
                  d.complemento,
                  d.version});
    // Receipts skip this UPDATE, so their header row gets no FORMAPAGO, INGRESOPOR or tax totals.
    if (!recibo)
        ok = ok &&
             Ejecutar(u"UPDATE "_s + d.tabla +
                          u" SET FORMAPAGO = ?, INGRESOPOR = ?, TOTALIMPUESTOSRETENIDOS = ?, "
                          u"TOTALIMPUESTOSTRASLADADOS = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                      {d.formaPago, d.ingresoPor, d.totalRetenidos, d.totalTrasladados, d.serie, d.folio});
    for (const Linea &l : FabricaCfdi::EnOrden(d.lineas, alReves)) {
        ok =
            ok &&
            Ejecutar(u"INSERT INTO "_s + d.tablaLineas +
                         u" (SERIE, FOLIO, PARTIDA, CONTROL, CLAVEPRODSERV, ARTICULO, CANTIDAD, CLAVEUNIDAD, "
                         u"UNIDAD, DESCRIPCION, PRECIO, IMPORTE, DESCUENTOART, CLAVEPREDIAL) "
                         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {d.serie, d.folio, l.partida, l.control, l.claveProdServ, l.articulo, l.cantidad,
                      l.claveUnidad, l.unidad, l.descripcion, l.precio, l.importe, l.descuento, l.predial});
        // Tax rows point to their line by partida and control.
        for (const Impuesto &i : FabricaCfdi::EnOrden(l.impuestos, alReves))
            ok = ok &&
                 Ejecutar(
                     u"INSERT INTO IMPUESTOS (SERIE, FOLIO, PARTIDA, CONTROL, RETENCIONOTRASLADO, BASE, "
                     u"IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {d.serie, d.folio, l.partida, l.control, i.tipo, i.base, i.impuesto, i.factor, i.tasa,
                      i.importe});
        // Customs rows point to their line by control alone.
        for (const QString &a : FabricaCfdi::EnOrden(l.aduanas, alReves))
            ok = ok && Ejecutar(u"INSERT INTO DATOSADUANALES (SERIE, FOLIO, CONTROL, NOPEDIMENTOCONCATENADO) "
                                u"VALUES (?, ?, ?, ?)"_s,
                                {d.serie, d.folio, l.control, a});
    }
    for (const auto &[tipo, uuid] : FabricaCfdi::EnOrden(d.relacionados, alReves))
        ok = ok &&
             Ejecutar(
                 u"INSERT INTO COMP_RELACIONADOS (SERIE, FOLIO, TIPORELACION, UUID) VALUES (?, ?, ?, ?)"_s,
                 {d.serie, d.folio, tipo, uuid});
    for (const Addenda &a : FabricaCfdi::EnOrden(d.addenda, alReves))
        ok = ok &&
             Ejecutar(u"INSERT INTO ADDENDA (SERIE, FOLIO, PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO) "
                      u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                      {d.serie, d.folio, a.partida, a.nombre, a.campo, a.valor});
    // Payments and their paid documents share CONTROL_RP.
    for (const Pago &p : FabricaCfdi::EnOrden(d.pagos, alReves))
        ok = ok &&
             Ejecutar(
                 u"INSERT INTO RECEPCION_PAGOS (SERIE, FOLIO, PARTIDA, CONTROL_RP, VERSION, FECHAPAGO, "
                 u"FORMADEPAGOP, MONEDAP, TIPOCAMBIOP, MONTO, NUMOPERACION, RFCEMISORCTAORD, NOMBANEXTORD, "
                 u"CTAORDENANTE, RFCEMISORCTABEN, CTABENEFICIARIO, TIPOCADPAGO, CERTPAGO, CADPAGO, "
                 u"SELLOPAGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {d.serie,      d.folio,           p.partida,         p.control,
                  p.version,    p.fecha,           p.forma,           p.moneda,
                  p.tipoCambio, p.monto,           p.numOperacion,    p.rfcOrdenante,
                  p.banco,      p.cuentaOrdenante, p.rfcBeneficiario, p.cuentaBeneficiario,
                  p.tipoCadena, p.certificado,     p.cadena,          p.sello});
    for (const Pagado &p : FabricaCfdi::EnOrden(d.pagados, alReves))
        ok = ok &&
             Ejecutar(
                 u"INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, CONTROL_RP, IDDOCUMENTO, SERIEF, FOLIOF, "
                 u"MONEDADR, TIPOCAMBIODR, METODOPAGODR, NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, "
                 u"IMPSALDOINSOLUTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {d.serie, d.folio, p.partida, p.control, p.id, p.serie, p.folio, p.moneda, p.tipoCambio,
                  p.metodo, p.parcialidad, p.anterior, p.pagado, p.insoluto});
    return ok;
}

QString Texto(const QByteArray &bytes)
{
    // Only a leading three-byte UTF-8 mark is dropped; any other input is decoded as it is.
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

// An empty result stands for failure, so an XSLT that succeeds with no output also counts as
// failed.
QByteArray CadenaXslt(const QString &ruta)
{
    QByteArray salida, errores;
    if (FabricaTimbres::Herramienta(u"xsltproc"_s,
                                    {Sat(u"cfd/3/cadenaoriginal_3_3/cadenaoriginal_3_3.xslt"_s), ruta},
                                    &salida, &errores) != 0) {
        qWarning() << "xsltproc:" << errores;
        return {};
    }
    return salida;
}

bool Sellar(const Documento &d, const Sellado &como)
{
    const bool recibo = d.tabla == u"PAGOS_FAC"_s;
    // The document's earlier row is deleted first, so sealing it again leaves a single
    // DATOSELECTRONICA row.
    if (!Ejecutar(u"DELETE FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio}) ||
        !Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, SELLO, NOCERTIFICADO) VALUES (?, ?, '', ?)"_s,
                  {d.serie, d.folio, u"30001000000500003416"_s}))
        return false;
    QByteArray bytes;
    QString carpeta;
    ErrorBD error;
    const bool escrito = recibo ? Mod_ArchivoXML_33::XMLPagoCFDI33(d.serie, d.folio, bytes, carpeta, error)
                                : Mod_ArchivoXML_33::XMLCFDI33(d.serie, d.folio, bytes, carpeta, error);
    if (!escrito) {
        qWarning() << "sin sello:" << error.descripcion();
        return false;
    }
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"sinsello.xml"_s);
    if (!dir.isValid() || !FabricaTimbres::EscribirArchivo(ruta, bytes))
        return false;
    QByteArray cadena = CadenaXslt(ruta);
    if (cadena.isEmpty())
        return false;
    // como.sellada can change the string before signing, so a case can seal, and store as
    // CADENAORIG, a string that differs from the file's.
    if (como.sellada)
        cadena = como.sellada(cadena);
    const auto llave = LlaveEnMemoria::Llave(FabricaCertificados::KeySAT(), FabricaCertificados::PasswordSAT);
    if (!llave)
        return false;
    // Signed with SHA-256, unlike 3.2's SHA-1.
    const QString sello = QString::fromLatin1(llave->Firmar(cadena, PKI::Resumen::Sha256).toBase64());
    if (!Ejecutar(u"UPDATE DATOSELECTRONICA SET SELLO = ?, CADENAORIG = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                  {sello, QString::fromUtf8(cadena), d.serie, d.folio}))
        return false;
    // Seal and string are already stored at this point, so a failed stamp below returns false with
    // the seal still in place.
    if (!como.timbrar)
        return true;
    const QString timbre = FabricaTimbres::TimbreDeSello(sello);
    // An empty stamp is a failure; the UUID comes from FabricaTimbres::Opciones, not from the
    // stamp text.
    return !timbre.isEmpty() &&
           Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                    {FabricaTimbres::Opciones().uuid, timbre, d.serie, d.folio});
}

// Unlike the 3.2 check, no UTF-8 mark is required; with esquema false, the schema step is skipped
// but the copy is still written.
QString FalloCfdi33(const QString &ruta, const QString &cadena, const QString &carpeta, bool esquema)
{
    const QByteArray bytes = FabricaTimbres::LeerArchivo(ruta);
    QDomDocument doc;
    if (!doc.setContent(bytes, true))
        return u"el archivo no es XML bien formado"_s;
    // The schema's wildcard refuses the addenda's own elements, which the
    // XSLT passes over: the schema judges the file without them.
    QByteArray sinAddenda = bytes;
    // The 3.3 block is indented by two tabs; removal runs from its first tab to the end of the
    // CRLF after the closing tag.
    const qsizetype desde = sinAddenda.indexOf("\t\t<cfdi:Addenda>");
    if (desde >= 0) {
        const QByteArray fin = "</cfdi:Addenda> \r\n";
        const qsizetype hasta = sinAddenda.indexOf(fin, desde);
        if (hasta < 0)
            return u"el bloque de la addenda no cierra"_s;
        sinAddenda.remove(desde, hasta + fin.size() - desde);
    }
    const QString copia = QDir(carpeta).filePath(u"esquema.xml"_s);
    if (!FabricaTimbres::EscribirArchivo(copia, sinAddenda))
        return u"no se pudo copiar el archivo"_s;
    QByteArray salida, errores;
    if (esquema && FabricaTimbres::Herramienta(
                       u"xmllint"_s, {u"--noout"_s, u"--schema"_s, Sat(u"cfdi33-completo.xsd"_s), copia},
                       &salida, &errores) != 0)
        return u"xmllint: "_s + QString::fromUtf8(errores);
    const QByteArray xslt = CadenaXslt(ruta);
    // The XSLT output must equal the given string byte for byte in UTF-8; both are returned when
    // they differ.
    if (xslt != cadena.toUtf8())
        return u"la cadena del XSLT es otra:\n"_s + QString::fromUtf8(xslt) + u"\nla nuestra:\n"_s + cadena;
    const QDomElement raiz = doc.documentElement();
    const QString cer = QDir(carpeta).filePath(u"delarchivo.cer"_s);
    // Read from the uppercase "Certificado" attribute, the 3.3 name.
    if (!FabricaTimbres::EscribirArchivo(cer,
                                         QByteArray::fromBase64(raiz.attribute(u"Certificado"_s).toLatin1())))
        return u"no se pudo escribir el certificado del archivo"_s;
    // Verified with SelloVerificaConOpenssl's default digest and over the XSLT output, which
    // equals cadena by this point.
    if (!FabricaCertificados::SelloVerificaConOpenssl(raiz.attribute(u"Sello"_s), QString::fromUtf8(xslt),
                                                      cer, carpeta))
        return u"openssl no verifica el sello con el certificado del archivo"_s;
    return {};
}

} // namespace FabricaCfdi33
