/*
 * Builds stored CFDI 3.2 and 3.0 test documents on top of the 3.3 factory and judges the files
 * written from them. DeClase picks a kind's base document, and Guardar inserts its rows plus the
 * older columns, the issuer and branch addresses and one customs row. Sellar then has the 3.2
 * writer produce the unsealed file, derives its string with xsltproc and signs it with SHA-1.
 * FalloHerramientas checks a written file with xmllint against the schema (addenda cut out by
 * FalloEsquema), derives the string again with xsltproc and has openssl verify the seal. Guardar
 * must run before Sellar, since the writer reads the stored rows; Sellada chains the two.
 */
#include "FabricaCfdi32.h"

#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCertificados.h"
#include "FabricaTimbres.h"

#include "cfdi/cfdi32/Mod_ArchivoXML_32.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace FabricaCfdi32 {

Documento DeClase(Clase clase)
{
    // Factura only breaks out to the shared return, so it gets the base invoice, as would a value
    // the switch does not name.
    switch (clase) {
    case Clase::NotaCredito:
        return FabricaCfdi33::NotaCredito();
    case Clase::NotaDescuento:
        return FabricaCfdi33::NotaDescuento();
    case Clase::NotaCargo:
        return FabricaCfdi33::NotaCargo();
    case Clase::Factura:
        break;
    }
    return FabricaCfdi33::Factura();
}

QString Tabla(Clase clase)
{
    // A whole base document is built just to read its table name, so the names come from the same
    // place as the documents.
    return DeClase(clase).tabla;
}

void Hostil(Datos32 &x)
{
    // Each value mixes XML's special characters (&, <, >, quotes, apostrophes) with accented
    // letters, Ñ, a double space or a tab, so the writer's escaping and cleaning are exercised;
    // addenda is later turned into an addenda row by Guardar.
    x.nombre = u"PEÑA & HIJOS O'Neil ´ ’"_s;
    x.rfc = u"Ñ&A800101AB1"_s;
    x.descripcion = u"5\" <x> CAMIÓN  ÑANDÚ"_s;
    x.contribuyente = u"O'NEIL & PEÑA"_s;
    x.direccion = u"O'HIGGINS 5"_s;
    x.aduana = u"12\t3456"_s;
    x.addenda = u"<&>"_s;
}

bool Guardar(const Datos32 &x, Documento &d)
{
    // The fields go into d before FabricaCfdi33::Insertar so that the 3.3 insert writes them; d
    // must have at least one line, since lineas[0] is written unchecked.
    d.fecha = x.fecha;
    d.nombre = x.nombre;
    d.rfc = x.rfc;
    d.lineas[0].descripcion = x.descripcion.toString();
    d.contribuyente = x.contribuyente.toString();
    d.metodoPago = x.metodo;
    // Regime and place hold descriptive text here, replacing the base document's codes.
    d.regimen = u"Régimen General de Ley Personas Morales"_s;
    d.lugar = u"Monterrey, Nuevo León"_s;
    // A single addenda row, partida 1, named "Pedido" with field "Numero", and only when x.addenda
    // is set.
    if (!x.addenda.isNull())
        d.addenda = {{1, u"Pedido"_s, u"Numero"_s, x.addenda}};
    // Each step runs only if the ones before it succeeded, so the first failure returns false. The
    // 3.x columns are set by an UPDATE on the header row just inserted, matched by series and
    // folio; the VARSIS update has no WHERE and so changes every VARSIS row; x.aduana becomes the
    // customs row's NOPEDIMENTO.
    return FabricaCfdi33::Insertar(d) &&
           Ejecutar(
               u"UPDATE "_s + d.tabla +
                   u" SET PLAZO = 0, NUMCTAPAG = ' 1234 ', PORCENTAJEIVA = 16, TOTALIMPUESTO = 16, "
                   u"RETIVA = 0.004, RETISR = 0.004, DIRECCION = ?, COLONIA = 'CENTRO', "
                   u"CIUDAD = 'MONTERREY', DELEGACION = 'MONTERREY', ESTADO = 'NUEVO LEÓN', PAIS = 'MÉXICO', "
                   u"CP = '64000', VERSIONCFDI = ? WHERE SERIE = ? AND FOLIO = ?"_s,
               {x.direccion, x.version, d.serie, d.folio}) &&
           Ejecutar(u"UPDATE VARSIS SET RFC = 'EKU9003173C9', DIRECCION = 'CALLE 1', COLONIA = 'ROMA', "
                    u"CIUDAD = 'CIUDAD DE MÉXICO', DELEGACION = 'CUAUHTÉMOC', ESTADO = 'CIUDAD DE MÉXICO', "
                    u"PAIS = 'MÉXICO', CP = '06700'"_s) &&
           Ejecutar(
               u"UPDATE SUCURSALES SET DIRECCION = 'AV. 2', PAIS = 'MÉXICO', CP = '64000' WHERE SUCURSAL = 'S1'"_s) &&
           Ejecutar(
               u"INSERT INTO DATOSADUANALES (SERIE, FOLIO, ARTICULO, NOPEDIMENTO, FECHAPEDIMENTO, ADUANA) "
               u"VALUES (?, ?, 'T-1 ', ?, '07/05/2011', 'NUEVO LAREDO')"_s,
               {d.serie, d.folio, x.aduana});
}

bool Aprobacion(const QString &serie, const QVariant &certificado, int activo)
{
    // An invalid Valor means the probe query failed, which is taken to mean that the table is
    // missing.
    if (!Valor(u"SELECT COUNT(*) FROM APROBACION"_s).isValid() &&
        !Ejecutar(u"CREATE TABLE APROBACION (SERIE VARCHAR(20), ACTIVO INT)"_s))
        return false;
    // The column is probed and added apart from the table, so a table that exists without
    // CERTIFICADO still gets it.
    if (!Valor(u"SELECT COUNT(CERTIFICADO) FROM APROBACION"_s).isValid() &&
        !Ejecutar(u"ALTER TABLE APROBACION ADD CERTIFICADO VARCHAR(50)"_s))
        return false;
    // Two rows per call, never removed here: for Aprobacion("A", n), first ("A", 0, fixed number),
    // then ("A", 1, n). Calling it again for the same series adds two more.
    return Ejecutar(
               u"INSERT INTO APROBACION (SERIE, ACTIVO, CERTIFICADO) VALUES (?, 0, '00001000000000000000')"_s,
               {serie}) &&
           Ejecutar(u"INSERT INTO APROBACION (SERIE, ACTIVO, CERTIFICADO) VALUES (?, ?, ?)"_s,
                    {serie, activo, certificado});
}

bool ClafielVacio()
{
    if (!Valor(u"SELECT COUNT(*) FROM CLAFIEL"_s).isValid() &&
        !Ejecutar(u"CREATE TABLE CLAFIEL (SERIE VARCHAR(20), RUTA VARCHAR(500))"_s))
        return false;
    if (!Valor(u"SELECT COUNT(ARCHIVOCER) FROM CLAFIEL"_s).isValid() &&
        !Ejecutar(u"ALTER TABLE CLAFIEL ADD ARCHIVOCER VARCHAR(200)"_s))
        return false;
    // Every series' rows go, leaving the table empty.
    return Ejecutar(u"DELETE FROM CLAFIEL"_s);
}

bool Sellar(const Documento &d, const QString &xslt, QByteArray &cadena)
{
    // The row starts with an empty seal and the test certificate number; the UPDATE at the end
    // fills SELLO and CADENAORIG on this same row.
    if (!Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, SELLO, NOCERTIFICADO) VALUES (?, ?, '', ?)"_s,
                  {d.serie, d.folio, NoCertificado}))
        return false;
    QByteArray bytes;
    QString carpeta;
    ErrorBD error;
    if (!Mod_ArchivoXML_32::XMLCFDI32(d.serie, d.folio, bytes, carpeta, error)) {
        qWarning() << "sin sello:" << error.descripcion();
        return false;
    }
    // The temporary folder and its file are removed on return; the file only has to live until
    // xsltproc has read it.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"sinsello.xml"_s);
    QByteArray errores;
    // A nonzero exit from xsltproc counts as failure, and its stderr is logged; on success its
    // stdout is the string.
    if (!dir.isValid() || !FabricaTimbres::EscribirArchivo(ruta, bytes) ||
        FabricaTimbres::Herramienta(u"xsltproc"_s, {xslt, ruta}, &cadena, &errores) != 0) {
        qWarning() << "xsltproc:" << errores;
        return false;
    }
    const auto llave = LlaveEnMemoria::Llave(FabricaCertificados::KeySAT(), FabricaCertificados::PasswordSAT);
    if (!llave)
        return false;
    // The digest is SHA-1, and the signature is stored as Base64 text.
    const QString sello = QString::fromLatin1(llave->Firmar(cadena, PKI::Resumen::Sha1).toBase64());
    return Ejecutar(u"UPDATE DATOSELECTRONICA SET SELLO = ?, CADENAORIG = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                    {sello, QString::fromUtf8(cadena), d.serie, d.folio});
}

bool Sellada(Documento d, const Datos32 &x)
{
    QByteArray cadena;
    // d is taken by value, so Guardar's changes stay out of the caller's copy; the 3.2 XSLT is
    // used whatever x.version holds.
    return Guardar(x, d) && Sellar(d, Xslt(u"3.2"_s), cadena);
}

QString Xslt(const QString &version)
{
    // Any version other than "3.2" gets the 3.0 XSLT: "3.0", and also "3.3", give
    // cadenaoriginal_3_0.
    const QString carpeta = version == u"3.2"_s ? u"cadenaoriginal_3_2"_s : u"cadenaoriginal_3_0"_s;
    return ArchivosSat::Ruta(u"cfd/3/"_s + carpeta + u"/"_s + carpeta + u".xslt"_s);
}

QString Esquema(const QString &version)
{
    // The same rule applies: only "3.2" gets cfdv32.xsd.
    return ArchivosSat::Ruta(version == u"3.2"_s ? u"cfd/3/cfdv32.xsd"_s : u"cfd/3/cfdv3.xsd"_s);
}

QString FalloEsquema(const QByteArray &bytes, const QString &esquema, const QString &carpeta)
{
    QByteArray sinAddenda = bytes;
    // The block is found by its exact one-tab indentation and a closing tag followed by a space
    // and CRLF. With the opening at offset 500 and the closing at 620, 620 + 18 − 500 = 138 bytes
    // are removed. A file without the block is checked whole.
    const qsizetype desde = sinAddenda.indexOf("\t<cfdi:Addenda>");
    if (desde >= 0) {
        const QByteArray fin = "</cfdi:Addenda> \r\n";
        const qsizetype hasta = sinAddenda.indexOf(fin, desde);
        if (hasta < 0)
            return u"la addenda no cierra"_s;
        sinAddenda.remove(desde, hasta + fin.size() - desde);
    }
    const QString copia = QDir(carpeta).filePath(u"esquema.xml"_s);
    if (!FabricaTimbres::EscribirArchivo(copia, sinAddenda))
        return u"no se pudo escribir "_s + copia;
    QByteArray salida, errores;
    // A nonzero exit is a rejection, and xmllint's stderr becomes the verdict; an empty result
    // means the schema accepted the copy.
    if (FabricaTimbres::Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, esquema, copia}, &salida,
                                    &errores) != 0)
        return QString::fromUtf8(errores);
    return {};
}

QString EsquemaConTimbre(const QString &carpeta, const QString &esquemaVersion)
{
    const QString ruta = QDir(carpeta).filePath(u"con-timbre.xsd"_s);
    // Both imports take file URLs made by QUrl::fromLocalFile, so paths with spaces or other
    // characters are percent-encoded; an empty path is returned when the file cannot be written.
    const QByteArray texto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <xs:import namespace=\"http://www.sat.gob.mx/cfd/3\" schemaLocation=\"" +
        QUrl::fromLocalFile(esquemaVersion).toEncoded() +
        "\"/>\n"
        "  <xs:import namespace=\"http://www.sat.gob.mx/TimbreFiscalDigital\" schemaLocation=\"" +
        QUrl::fromLocalFile(ArchivosSat::Ruta(u"cfd/TimbreFiscalDigital/TimbreFiscalDigital.xsd"_s))
            .toEncoded() +
        "\"/>\n</xs:schema>\n";
    return FabricaTimbres::EscribirArchivo(ruta, texto) ? ruta : QString();
}

QString FalloHerramientas(const QString &ruta, const QString &version, const QString &cadena,
                          const QString &carpeta, const QString &esquema)
{
    const QByteArray bytes = FabricaTimbres::LeerArchivo(ruta);
    // The first failed check is what gets returned: UTF-8 mark, well-formedness, schema, string,
    // then seal.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return u"el archivo no abre con la marca de UTF-8"_s;
    QDomDocument doc;
    if (!doc.setContent(bytes, true))
        return u"el archivo no es XML bien formado"_s;
    const QString fallo = FalloEsquema(bytes, esquema.isEmpty() ? Esquema(version) : esquema, carpeta);
    if (!fallo.isEmpty())
        return u"xmllint: "_s + fallo;
    QByteArray deArchivo, errores;
    // The XSLT runs on the original file with its addenda; only the schema sees the copy without
    // it.
    if (FabricaTimbres::Herramienta(u"xsltproc"_s, {Xslt(version), ruta}, &deArchivo, &errores) != 0)
        return u"xsltproc: "_s + QString::fromUtf8(errores);
    if (QString::fromUtf8(deArchivo) != cadena)
        return u"la cadena del XSLT es otra:\n"_s + QString::fromUtf8(deArchivo) + u"\nguardada:\n"_s +
               cadena;
    const QDomElement raiz = doc.documentElement();
    const QString cer = QDir(carpeta).filePath(u"delarchivo.cer"_s);
    // The 3.x attribute is the lowercase "certificado"; its Base64 content is decoded into
    // delarchivo.cer so openssl checks the seal with the file's own certificate.
    if (!FabricaTimbres::EscribirArchivo(cer,
                                         QByteArray::fromBase64(raiz.attribute(u"certificado"_s).toLatin1())))
        return u"no se pudo escribir el certificado"_s;
    if (!FabricaCertificados::SelloVerificaConOpenssl(raiz.attribute(u"sello"_s), cadena, cer, carpeta,
                                                      u"-sha1"_s))
        return u"openssl no verifica el sello con SHA-1"_s;
    return {};
}

} // namespace FabricaCfdi32
