/*
 * Prepares and checks CFDI 4.0 test cases. EsquemaCfdi runs the schema steps, and Entorno fills
 * SUCURSALES, CAT_MONEDA, CAT_EXPORTACION and VARSIS with one branch and the authority's test
 * taxpayer. Insertar writes a document with its lines, taxes, customs entries, related documents
 * and global information. SellarDocumento produces the original string and the seal inside one
 * transaction. ComoLeidoDeNuevo compares a written XML file with the one regenerated from the
 * database. PrepararCaso or PrepararEntorno sets up a case, and TerminarCaso resets the key and
 * the stamping function at its end.
 */
#include "FabricaCfdi.h"

#include "BaseDePrueba.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/BASE64.h"
#include "core/db/Conexion.h"
#include "core/db/Mod_Tablas_Catalogos_40.h"
#include "core/db/PasosEsquema.h"
#include "core/db/Transaccion.h"
#include "pac/Mod_MultiPac.h"
#include "pki/ELECTRONICA.h"
#include "pki/LlaveEnMemoria.h"

#include <QFile>

#include <algorithm>

namespace FabricaCfdi {

void EsquemaCfdi()
{
    ModEstandar::ActualizarEstructuraBD();
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33();
    Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos();
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::CrearTablasPagos20();
    Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40();
}

bool Entorno(const QString &carpeta, const QString &cer, const QString &key)
{
    // Each table is emptied before it is filled, so it holds exactly these rows. Once ok is false,
    // the && skips every later statement.
    bool ok = Ejecutar(QStringLiteral("DELETE FROM SUCURSALES")) &&
              Ejecutar(QStringLiteral("INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIENOTACREDITO, RUTAFACT, "
                                      "RUTANCR, CP) VALUES ('S1', 'A', 'NC', ?, ?, '64000')"),
                       {carpeta, carpeta}) &&
              Ejecutar(QStringLiteral("DELETE FROM CAT_MONEDA")) && Ejecutar(QStringLiteral("DELETE FROM CAT_EXPORTACION")) &&
              Ejecutar(QStringLiteral("INSERT INTO CAT_EXPORTACION (C_EXPORTACION) VALUES ('01')"));
    // The currencies cover 0, 2 and 3 decimals.
    for (const auto &[moneda, decimales] : {std::pair{"MXN", 2}, std::pair{"USD", 2}, std::pair{"EUR", 2},
                                            std::pair{"JPY", 0}, std::pair{"BHD", 3}, std::pair{"XXX", 0}})
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO CAT_MONEDA (C_MONEDA, DECIMALES) VALUES (?, ?)"),
                            {QString::fromLatin1(moneda), decimales});
    // The password is stored Base64-encoded. The certificate and key paths are stored exactly as
    // given.
    return ok && Ejecutar(QStringLiteral("DELETE FROM VARSIS")) &&
           Ejecutar(QStringLiteral("INSERT INTO VARSIS (RFC, CONTRIBUYENTE, Denominacion, CERTIFICADO, ARCHCERTIFICADO, "
                                   "SELLO, CONTRAS) VALUES ('EKU9003173C9', 'ESCUELA KEMPER URGATE', "
                                   "'Escuela Kemper Urgate', '30001000000500003416', ?, ?, ?)"),
                    {cer, key, BASE64::CodificarBase64(QStringLiteral("12345678a"))});
}

bool SellarDocumento(const QString &serie, int folio, bool pago, ErrorBD *error, ComprobanteCfdi40::Lectura *arbol)
{
    // Nothing is confirmed unless both the string and the seal succeed.
    Transaccion t;
    ErrorBD fallo;
    const bool cadena = pago ? Mod_Cadena_40::GenerarCadenaOriginalPago40(serie, folio, &fallo, arbol)
                             : Mod_Cadena_40::GenerarCadenaOriginal40(serie, folio, &fallo, arbol);
    // With the tree, as a save seals: the string it holds, not read back.
    const bool sellado = arbol ? Mod_Cadena_40::SellarCadena40(serie, folio, *arbol, &fallo)
                               : ELECTRONICA::GenerarSelloDocumento(serie, folio, &fallo);
    if (cadena && sellado && t.Confirmar())
        return true;
    // The step's own error takes precedence; the transaction's error is reported only when no step
    // recorded one.
    if (error)
        *error = fallo.hay() ? fallo : t.Error();
    return false;
}

bool Insertar(const Documento &d, bool alReves)
{
    // SUCURSAL is fixed to 'S1'. COMP_RELACIONADOS holds 1 when there are related documents and 0
    // otherwise.
    bool ok = Ejecutar(
        QStringLiteral("INSERT INTO ") + d.tabla +
            QStringLiteral(" (SUCURSAL, SERIE, FOLIO, FECHA, FORMAPAGO, SUBTOTAL, DESCUENTO, TOTAL, MONEDA, "
                           "TIPOCAMBIO, TIPODECOMPROBANTE, EXPORTACION, METODOPAGO, LUGAREXPEDICION, CONFIRMACION, "
                           "REGIMEN, RFC, NOMBRE, CP, RESIDENCIAFISCAL, NUMREGIDTRIB, REGIMENFISCALRECEPTOR, "
                           "USOCFDI, COMP_RELACIONADOS, COMPLEMENTO, INGRESOPOR, TOTALIMPUESTOSRETENIDOS, "
                           "TOTALIMPUESTOSTRASLADADOS, CLIENTE, CANCELADA) VALUES ('S1', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {d.serie, d.folio, d.fecha, d.formaPago, d.subtotal, d.descuento, d.total, d.moneda, d.tipoCambio, d.tipo,
         d.exportacion, d.metodoPago, d.lugar, d.confirmacion, d.regimen, d.rfc, d.nombre, d.cp, d.residencia,
         d.numRegIdTrib, d.regimenReceptor, d.usoCfdi, d.relacionados.isEmpty() ? 0 : 1, d.complemento,
         d.ingresoPor, d.totalRetenidos, d.totalTrasladados, d.cliente, d.cancelada});
    // Lines, their taxes, their customs entries and the related documents all pass through EnOrden
    // with alReves.
    for (const Linea &l : EnOrden(d.lineas, alReves)) {
        // COSTO only when given: some grounds lack the column.
        const bool conCosto = !l.costo.isNull();
        QVariantList valores{d.serie,       d.folio,   l.partida,   l.control,   l.claveProdServ,
                             l.articulo,    l.cantidad, l.claveUnidad, l.unidad, l.descripcion,
                             l.precio,      l.importe, l.descuento, l.objetoImp, l.predial};
        // COSTO is bound last, but its column comes last too. The statement adds one extra "?, "
        // to the placeholders, giving 16 for 16 columns, or 15 without it.
        if (conCosto)
            valores << l.costo;
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO ") + d.tablaLineas +
                                QStringLiteral(" (SERIE, FOLIO, PARTIDA, CONTROL, CLAVEPRODSERV, ARTICULO, CANTIDAD, "
                                               "CLAVEUNIDAD, UNIDAD, DESCRIPCION, PRECIO, IMPORTE, DESCUENTOART, "
                                               "OBJETOIMP, CLAVEPREDIAL") +
                                (conCosto ? QStringLiteral(", COSTO) VALUES (?, ") : QStringLiteral(") VALUES (")) +
                                QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            valores);
        for (const Impuesto &i : EnOrden(l.impuestos, alReves))
            ok = ok && Ejecutar(QStringLiteral("INSERT INTO IMPUESTOS (SERIE, FOLIO, PARTIDA, CONTROL, "
                                               "RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {d.serie, d.folio, l.partida, l.control, i.tipo, i.base, i.impuesto, i.factor, i.tasa,
                                 i.importe});
        for (const QString &a : EnOrden(l.aduanas, alReves))
            ok = ok && Ejecutar(QStringLiteral("INSERT INTO DATOSADUANALES (SERIE, FOLIO, CONTROL, "
                                               "NOPEDIMENTOCONCATENADO) VALUES (?, ?, ?, ?)"),
                                {d.serie, d.folio, l.control, a});
    }
    for (const auto &[tipo, uuid] : EnOrden(d.relacionados, alReves))
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO COMP_RELACIONADOS (SERIE, FOLIO, TIPORELACION, UUID) "
                                           "VALUES (?, ?, ?, ?)"),
                            {d.serie, d.folio, tipo, uuid});
    // Global information is written only when exactly three values are given: periodicity, months
    // and year. The year column's name comes from Mod_Tablas_Catalogos_40::ColumnaAnio.
    if (d.informacionGlobal.size() == 3)
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO INFORMACIONGLOBAL (SERIE, FOLIO, PERIODICIDAD, MESES, ") +
                                Mod_Tablas_Catalogos_40::ColumnaAnio + QStringLiteral(") VALUES (?, ?, ?, ?, ?)"),
                            {d.serie, d.folio, d.informacionGlobal.at(0), d.informacionGlobal.at(1),
                             d.informacionGlobal.at(2)});
    return ok;
}

// For a database that is already open: the schema steps run directly on it.
bool PrepararCaso(std::unique_ptr<QTemporaryDir> &salida)
{
    EsquemaCfdi();
    return PrepararEntorno(salida);
}

// The schema steps run through PrepararConPasos under the name "cfdi", then the same environment
// is set up.
bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    return base.PrepararConPasos(motor, QStringLiteral("cfdi"),
                                 [] {
                                     EsquemaCfdi();
                                     return true;
                                 }) &&
           PrepararEntorno(salida);
}

bool PrepararEntorno(std::unique_ptr<QTemporaryDir> &salida)
{
    using namespace Qt::StringLiterals;
    LlaveEnMemoria::Olvidar();
    salida = std::make_unique<QTemporaryDir>();
    // The folder path, with a trailing slash, becomes RUTAFACT and RUTANCR of branch S1.
    if (!salida->isValid() || !Entorno(salida->path() + u"/"_s, u"sat.cer"_s, u"sat.key"_s))
        return false;
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    return true;
}

bool ComoLeidoDeNuevo(const QString &serie, int folio, bool pago, const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes;
    QString carpeta;
    ErrorBD error;
    const bool leido = pago ? Mod_ArchivoXML_40::XMLPagoCFDI40(serie, folio, bytes, carpeta, error)
                            : Mod_ArchivoXML_40::XMLCFDI40(serie, folio, bytes, carpeta, error);
    if (!leido)
        qWarning() << "xml leído de nuevo:" << error.descripcion();
    // The regenerated bytes must equal the file byte for byte; a failed regeneration is logged.
    return leido && bytes == archivo.readAll();
}

void TerminarCaso()
{
    LlaveEnMemoria::Olvidar();
    // Stamping is reset to null so a later case does not inherit a function this case installed.
    Mod_MultiPac::TimbrarMultiPac = nullptr;
}

} // namespace FabricaCfdi
