/*
 * Supports the payment-receipt tests. Entorno points branch S1 at the payment series and folder
 * and reloads a few small SAT catalogs. Insertar writes one Recibo into PAGOS_FAC and its child
 * tables: payments, the documents each one pays, their taxes, and the related CFDIs. Comprobar
 * checks a written file with xsltproc, an openssl seal check through FabricaCertificados, and
 * optionally xmllint, and returns the first failure as text. With alReves every list is passed
 * through EnOrden, and each partida is still numbered from the item's place in the original list.
 */
#include "FabricaPagos.h"

#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

namespace FabricaPagos {

using FabricaCfdi::EnOrden;

namespace {

// Exit code and standard output; what goes to the error channel (xsltproc
// warns that the stylesheet declares XSLT 2.0) into *errores.
int Correr(const QString &programa, const QStringList &argumentos, QByteArray &salida, QByteArray &errores)
{
    QProcess p;
    p.start(programa, argumentos);
    // If the program cannot start, or is still running after 60000 ms, the result is -1 and salida
    // and errores are left untouched.
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    salida = p.readAllStandardOutput();
    errores = p.readAllStandardError();
    // A crashed run gives -1, so callers that test for != 0 treat it as a failure.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

bool Entorno(const QString &carpeta)
{
    // Only branch S1 changes. Because every later step is joined with ok &&, no statement runs
    // after the first one that fails.
    bool ok = Ejecutar(QStringLiteral("UPDATE SUCURSALES SET SERIEPAGO = 'P', RUTAPAG = ? WHERE SUCURSAL = 'S1'"),
                       {carpeta}) &&
              Ejecutar(QStringLiteral("INSERT INTO CAT_MONEDA (C_MONEDA, DECIMALES) VALUES ('XXX', 0)"));
    // Each entry packs the table and its key column as "TABLE|COLUMN"; the loop splits them at the
    // bar.
    const QList<std::pair<const char *, QStringList>> catalogos = {
        {"CAT_TIPODECOMPROBANTE|C_TIPODECOMPROBANTE", {"I", "E", "T", "N", "P"}},
        {"CAT_METODOPAGO|C_METODOPAGO", {"PUE", "PPD"}},
        {"CAT_REGIMENFISCAL|C_REGIMENFISCAL", {"601", "616"}},
        {"CAT_FORMAPAGO|C_FORMAPAGO", {"01", "03", "99"}},
        {"CAT_TIPOCADENAPAGO|C_TIPOCADENA", {"01"}},
    };
    for (const auto &[tablaColumna, claves] : catalogos) {
        const QString tabla = QString::fromLatin1(tablaColumna).section(u'|', 0, 0);
        const QString columna = QString::fromLatin1(tablaColumna).section(u'|', 1, 1);
        // The table is emptied first, so it ends up holding exactly the listed keys.
        ok = ok && Ejecutar(QStringLiteral("DELETE FROM ") + tabla);
        for (const QString &clave : claves)
            ok = ok && Ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columna +
                                    QStringLiteral(") VALUES (?)"),
                                {clave});
    }
    return ok;
}

bool Insertar(const Recibo &r, bool alReves)
{
    // SUCURSAL 'S1', SUBTOTAL and TOTAL 0, TIPOCAMBIO 1 and EXPORTACION '01' are fixed.
    // COMP_RELACIONADOS is 1 only when the receipt lists related CFDIs.
    bool ok = Ejecutar(
        QStringLiteral("INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, FECHA, SUBTOTAL, TOTAL, MONEDA, TIPOCAMBIO, "
                       "TIPODECOMPROBANTE, EXPORTACION, METODOPAGO, LUGAREXPEDICION, REGIMEN, RFC, NOMBRE, CP, "
                       "REGIMENFISCALRECEPTOR, USOCFDI, COMP_RELACIONADOS, COMPLEMENTO) VALUES ('S1', ?, ?, ?, 0, 0, "
                       "?, 1, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.serie, r.folio, r.fecha, r.moneda, r.tipo, r.metodoPago, r.lugar, r.regimen, r.rfc, r.nombre, r.cp,
         r.regimenReceptor, r.usoCfdi, r.relacionados.isEmpty() ? 0 : 1, r.complemento});
    // The totals row is written only when totales holds exactly 11 values; with serie and folio in
    // front they fill its 13 columns. Any other count skips the row.
    if (r.totales.size() == 11)
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO Totales_pagos (Serie, Folio, Total_retenciones_iva, "
                                           "Total_retenciones_isr, Total_retenciones_ieps, Total_traslado_base_iva16, "
                                           "Total_traslado_iva16, Total_traslado_base_iva8, Total_traslado_iva8, "
                                           "Total_traslado_base_iva0, Total_traslado_iva0, "
                                           "Total_traslado_base_iva_exento, Monto_total_pagos) VALUES (?, ?, ?, ?, "
                                           "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            QVariantList{r.serie, r.folio} + r.totales);
    // For each payment its row goes in first, then each paid document followed by that document's
    // taxes, then the payment's own taxes.
    for (const Pago &p : EnOrden(r.pagos, alReves)) {
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO RECEPCION_PAGOS (SERIE, FOLIO, PARTIDA, CONTROL_RP, FECHAPAGO, "
                                           "FORMADEPAGOP, MONEDAP, TIPOCAMBIOP, MONTO, NUMOPERACION, "
                                           "RFCEMISORCTAORD, NOMBANEXTORD, CTAORDENANTE, RFCEMISORCTABEN, "
                                           "CTABENEFICIARIO, TIPOCADPAGO, CERTPAGO, CADPAGO, SELLOPAGO) VALUES (?, ?, "
                                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {r.serie, r.folio, p.partida, p.control, p.fecha, p.forma, p.moneda, p.tipoCambio,
                             p.monto, p.numOperacion, p.rfcOrdenante, p.banco, p.cuentaOrdenante, p.rfcBeneficiario,
                             p.cuentaBeneficiario, p.tipoCadena, p.certificado, p.cadena, p.sello});
        for (const Relacionado &d : EnOrden(p.relacionados, alReves)) {
            ok = ok && Ejecutar(QStringLiteral("INSERT INTO PAGOS_DETDR (SERIE, FOLIO, PARTIDA, CONTROL_RP, "
                                               "IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, EQUIVALENCIA_DR, "
                                               "NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO, "
                                               "OBJETO_IMP_DR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {r.serie, r.folio, d.partida, d.control, d.idDocumento, d.serieF, d.folioF, d.moneda,
                                 d.equivalencia, d.parcialidad, d.saldoAnterior, d.pagado, d.saldoInsoluto,
                                 d.objeto});
            // The counter restarts for each document. A document with three taxes gets
            // Partida_impuesto 1, 2, 3 going forward and 3, 2, 1 with alReves.
            int n = 0;
            for (const ImpuestoDR &i : EnOrden(d.impuestos, alReves))
                ok = ok && Ejecutar(QStringLiteral("INSERT INTO Impuestos_pagos_dr (Serie, Folio, Tipo_impuesto, "
                                                   "Base, Impuesto, Tipo_factor, Tasa_ocuota, Importe, Control_rp, "
                                                   "Partida_dr, Partida_impuesto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                   "?, ?)"),
                                    {r.serie, r.folio, i.tipo, i.base, i.impuesto, i.factor, i.tasa, i.importe,
                                     d.control, d.partida, alReves ? int(d.impuestos.size()) - n++ : ++n});
        }
        int n = 0;
        for (const ImpuestoP &i : EnOrden(p.impuestos, alReves)) {
            // Same numbering as for the document taxes, counted separately for each payment.
            const int partida = alReves ? int(p.impuestos.size()) - n++ : ++n;
            // A transferred tax stores base, factor, rate and amount in Impuestos_trasladosp. A
            // withheld one goes to Impuestos_retencionesp with only the tax and its amount.
            ok = ok && (i.traslado ? Ejecutar(QStringLiteral("INSERT INTO Impuestos_trasladosp (Serie, Folio, "
                                                             "Partida_rp, Partida, Basep, Tipofactorp, Impuestop, "
                                                             "Tasaocuotap, Importep) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                                             "?)"),
                                              {r.serie, r.folio, i.partidaRp, partida, i.base, i.factor, i.impuesto,
                                               i.tasa, i.importe})
                                   : Ejecutar(QStringLiteral("INSERT INTO Impuestos_retencionesp (Serie, Folio, "
                                                             "Partida_rp, Partida, Impuestop, Importep) VALUES (?, "
                                                             "?, ?, ?, ?, ?)"),
                                              {r.serie, r.folio, i.partidaRp, partida, i.impuesto, i.importe}));
        }
    }
    // Related CFDIs are written after every payment.
    for (const auto &[tipo, uuid] : EnOrden(r.relacionados, alReves))
        ok = ok && Ejecutar(QStringLiteral("INSERT INTO COMP_RELACIONADOS (SERIE, FOLIO, TIPORELACION, UUID) "
                                           "VALUES (?, ?, ?, ?)"),
                            {r.serie, r.folio, tipo, uuid});
    // False if any insert failed; rows written before the failure stay.
    return ok;
}

QString Comprobar(const QString &ruta, const QString &cadena, const QString &sello, const QString &carpetaTemporal,
                  bool valido)
{
    QByteArray salida, errores, nada;
    // The original string comes from the authority's 4.0 XSLT; on a nonzero exit, its error output
    // is returned.
    if (Correr(QStringLiteral("xsltproc"),
               {ArchivosSat::Ruta(QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt")), ruta},
               salida, errores) != 0)
        return QStringLiteral("xsltproc: ") + QString::fromUtf8(errores);
    // The bytes must match the stored string exactly; on a mismatch both texts are returned so
    // they can be compared.
    if (salida != cadena.toUtf8())
        return QStringLiteral("xsltproc da\n") + QString::fromUtf8(salida) + QStringLiteral("\nguardada\n") + cadena;
    // The seal is verified over the string xsltproc gave, using the certificate from
    // FabricaCertificados::CerSAT.
    if (!FabricaCertificados::SelloVerificaConOpenssl(sello, QString::fromUtf8(salida), FabricaCertificados::CerSAT(),
                                                      carpetaTemporal))
        return QStringLiteral("el sello no verifica");
    // The schema check runs last and only when valido is set, so a file whose string or seal fails
    // never reaches xmllint.
    if (valido && Correr(QStringLiteral("xmllint"),
                         {QStringLiteral("--noout"), QStringLiteral("--schema"),
                          ArchivosSat::Ruta(QStringLiteral("cfdi40-completo.xsd")), ruta},
                         nada, errores) != 0)
        return QStringLiteral("xmllint: ") + QString::fromUtf8(errores);
    // An empty string means every check that ran held.
    return {};
}

} // namespace FabricaPagos
