/*
 * Builds the CFDI 4.0 tree of one saved payment receipt. Leer reads the document's header row from
 * its series' table, then its issuer data and seal, its branch's postal code and each header code
 * checked against its catalog through Codigo. It then fills the root attributes, related
 * documents, issuer, receiver, one fixed concept and, only for the Pagos 2.0 marker, the
 * complement. The stamp is attached last, and only when the read produced a UUID.
 */
#include "ReciboCfdi40.h"

#include "PagosCfdi40.h"

#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;
using namespace ComprobanteCfdi40;

namespace ReciboCfdi40 {

namespace {

// A header code checked against its catalog: the catalog's key (the
// default when the row holds none), or what a missing code gives.
bool Codigo(const char *tabla, const char *columna, const QString &codigo, const QString &siNulo,
            const QString &siFalta, QString &clave, ErrorBD &error)
{
    // The statement selects the searched column itself, so the row only tells whether the code
    // exists and whether the stored key is null.
    const QString c = QLatin1String(columna);
    QVariantList fila;
    if (!BuscarClave(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM ") + QLatin1String(tabla) +
                         QStringLiteral(" WHERE ") + c + QStringLiteral(" = ? ORDER BY ") + c +
                         QStringLiteral(" LIMIT 1"),
                     codigo, fila, error))
        return false;
    // Three outcomes: a matching row with a key gives that key, a matching row whose key is null
    // gives siNulo, and no row gives siFalta. For the tax regime, siFalta is the document's own
    // value, so a code missing from the catalog is still written as stored.
    clave = fila.isEmpty() ? siFalta : fila.at(0).isNull() ? siNulo : fila.at(0).toString();
    return true;
}

} // namespace

bool Leer(const QString &serie, int folio, Para para, Lectura &lectura, ErrorBD &error)
{
    // Reset first so nothing from an earlier read survives; SerieDeclarada fills lectura.tipo,
    // whose tablaDocumento names the table read next.
    lectura = {};
    if (!SerieDeclarada(serie, lectura.tipo, error))
        return false;

    // Read whole first: every later statement runs on the same connection.
    QVariantList fila;
    {
        // COALESCE turns missing text into '' and a missing related-documents flag into 0, so the
        // checks below never meet nulls there. FECHA, SUBTOTAL and TOTAL stay nullable, and a null
        // date is refused below.
        Consulta doc(QStringLiteral(
                         "SELECT FECHA, SUBTOTAL, TOTAL, COALESCE(MONEDA, ''), COALESCE(TIPODECOMPROBANTE, ''), "
                         "COALESCE(EXPORTACION, ''), COALESCE(METODOPAGO, ''), COALESCE(LUGAREXPEDICION, ''), "
                         "COALESCE(CONFIRMACION, ''), COALESCE(REGIMEN, ''), COALESCE(RFC, ''), COALESCE(NOMBRE, ''), "
                         "COALESCE(CP, ''), COALESCE(RESIDENCIAFISCAL, ''), COALESCE(NUMREGIDTRIB, ''), "
                         "COALESCE(REGIMENFISCALRECEPTOR, ''), COALESCE(USOCFDI, ''), COALESCE(COMP_RELACIONADOS, 0), "
                         "COALESCE(COMPLEMENTO, ''), COALESCE(SUCURSAL, '') FROM ") +
                     lectura.tipo.tablaDocumento + QStringLiteral(" WHERE SERIE = ? AND FOLIO = ?"));
        doc.Reutilizable();
        doc << serie << folio;
        doc.NumerosExactos();
        if (!doc.Ejecutar())
            return Fallar(error, doc);
        if (!doc.Siguiente())
            return Rechazar(error, QStringLiteral("No existe el documento ") + serie + QString::number(folio));
        // The 20 columns are copied in select order, and d(i) below follows it: d(7) is
        // LUGAREXPEDICION, d(18) COMPLEMENTO and d(19) SUCURSAL.
        for (int i = 0; i < 20; ++i)
            fila.append(doc.Valor(i));
    }
    const auto d = [&fila](int i) { return fila.at(i); };
    if (d(0).isNull())
        return Rechazar(error, QStringLiteral("El documento ") + serie + QString::number(folio) +
                                   QStringLiteral(" no tiene fecha"));

    QVariantList varsis;
    Electronicos e;
    QString noCertificado;
    // Fills varsis, whose positions 0 to 2 become the issuer's Rfc, Nombre and FacAtrAdquirente
    // below, plus the certificate and stamp data in e and the certificate number.
    if (!LeerEmisorYSello(serie, folio, para, lectura, varsis, e, noCertificado, error))
        return false;

    QString lugar;
    {
        // ORDER BY 1 LIMIT 1 picks one row deterministically when a branch repeats. When no row
        // exists, lugar stays empty, the "0" fallback does not apply, and LugarExpedicion is
        // written empty.
        Consulta s(QStringLiteral("SELECT COALESCE(CP, '') FROM SUCURSALES WHERE SUCURSAL = ? ORDER BY 1 LIMIT 1"));
        s.Reutilizable();
        s << d(19);
        if (!s.Ejecutar())
            return Fallar(error, s);
        if (s.Siguiente())
            lugar = s.Valor(0).toString();
    }
    // A branch without its own postal code ("0") issues from the document's.
    if (lugar == QLatin1String("0"))
        lugar = d(7).toString();

    QString moneda, tipo, metodo, regimen, exportacion;
    std::optional<int> decimales;
    // Stops at the first failing lookup, whose error is returned. A null catalog key gives "P",
    // "PPD", "601" or "01". A code missing from its catalog gives an empty kind and method, but
    // the document's own regime and trimmed export value.
    if (!BuscarMoneda(d(3).toString(), moneda, decimales, error) ||
        !Codigo("CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", d(4).toString(), QStringLiteral("P"), QString(),
                tipo, error) ||
        !Codigo("CAT_METODOPAGO", "C_METODOPAGO", d(6).toString(), QStringLiteral("PPD"), QString(), metodo, error) ||
        !Codigo("CAT_REGIMENFISCAL", "C_REGIMENFISCAL", d(9).toString(), QStringLiteral("601"), d(9).toString(),
                regimen, error) ||
        !Codigo("CAT_EXPORTACION", "C_EXPORTACION", d(5).toString(), QStringLiteral("01"),
                ModEstandar::SinBlancosAlrededor(d(5).toString()), exportacion, error))
        return false;
    // Trimmed before the comparisons with "T" and "P" below.
    tipo = ModEstandar::SinBlancosAlrededor(tipo);
    metodo = ModEstandar::SinBlancosAlrededor(metodo);
    const QString complemento = Recortado(d(18));
    const QString rfc = d(10).toString();
    // Either of these two RFCs makes the receiver use the issuing postal code and regime "616",
    // instead of the document's columns.
    const bool generico = rfc == QLatin1String("XAXX010101000") || rfc == QLatin1String("XEXX010101000");

    Elemento &c = lectura.raiz;
    Raiz(c, true, serie, folio, d(0), para, lectura.sello);
    c.Agregar(QStringLiteral("NoCertificado"), ModEstandar::SinBlancosAlrededor(noCertificado));
    AgregarCertificado(c, para, e.certificado);
    const QString entero = QStringLiteral("0");
    c.Agregar(QStringLiteral("SubTotal"), Formato(ModEstandar::LeerImporte(d(1), 6), entero));
    c.Agregar(QStringLiteral("Moneda"), moneda);
    c.Agregar(QStringLiteral("Total"), Formato(ModEstandar::LeerImporte(d(2), 6), entero));
    // Required by the schema whatever the kind: always written.
    c.Agregar(QStringLiteral("TipoDeComprobante"), tipo);
    c.Agregar(QStringLiteral("Exportacion"), ModEstandar::SinBlancosAlrededor(exportacion));
    // Omitted for kinds T and P and for an empty method. A receipt whose kind reads "P" therefore
    // never writes MetodoPago.
    c.AgregarSi(tipo != QLatin1String("T") && tipo != QLatin1String("P") && !metodo.isEmpty(),
                QStringLiteral("MetodoPago"), metodo);
    c.Agregar(QStringLiteral("LugarExpedicion"), ModEstandar::SinBlancosAlrededor(lugar));
    const QString confirmacion = Recortado(d(8));
    c.AgregarSi(!confirmacion.isEmpty(), QStringLiteral("Confirmacion"), confirmacion);

    // Related documents are added only when the flag is exactly 1; a stored null reads as 0.
    if (d(17).toInt() == 1 && !Relacionados(serie, folio, c, error))
        return false;

    Elemento &emisor = c.Hijo(QStringLiteral("cfdi:Emisor"), QStringLiteral("\t"));
    emisor.Agregar(QStringLiteral("Rfc"), Mayusculas(varsis.at(0)));
    emisor.Agregar(QStringLiteral("Nombre"), Mayusculas(varsis.at(1)));
    emisor.Agregar(QStringLiteral("RegimenFiscal"), ModEstandar::SinBlancosAlrededor(regimen));
    emisor.AgregarSi(!varsis.at(2).toString().isEmpty(), QStringLiteral("FacAtrAdquirente"), Recortado(varsis.at(2)));

    Elemento &receptor = c.Hijo(QStringLiteral("cfdi:Receptor"), QStringLiteral("\t"));
    receptor.Agregar(QStringLiteral("Rfc"), Mayusculas(rfc));
    receptor.AgregarSi(!Recortado(d(11)).isEmpty(), QStringLiteral("Nombre"), Mayusculas(d(11)), Marca::Requerido);
    receptor.Agregar(QStringLiteral("DomicilioFiscalReceptor"),
                     generico ? ModEstandar::SinBlancosAlrededor(lugar) : Limpio(d(12)));
    // ResidenciaFiscal and NumRegIdTrib are written together or not at all. Both need the
    // COMERCIO_EXTERIOR complement and both columns non-blank after trimming.
    const bool extranjero = complemento == QLatin1String("COMERCIO_EXTERIOR") && !Recortado(d(13)).isEmpty() &&
                            !Recortado(d(14)).isEmpty();
    receptor.AgregarSi(extranjero, QStringLiteral("ResidenciaFiscal"), Limpio(d(13)));
    receptor.AgregarSi(extranjero, QStringLiteral("NumRegIdTrib"), Limpio(d(14)));
    receptor.Agregar(QStringLiteral("RegimenFiscalReceptor"), generico ? QStringLiteral("616") : Recortado(d(15)));
    receptor.Agregar(QStringLiteral("UsoCFDI"), Limpio(d(16)));

    Elemento &conceptos = c.Hijo(QStringLiteral("cfdi:Conceptos"), QStringLiteral("\t"));
    Elemento &concepto = conceptos.Hijo(QStringLiteral("cfdi:Concepto"), QStringLiteral("\t\t"));
    concepto.cierreAparte = true;
    // The concept's attributes are the same for every receipt and are added in this order.
    for (const auto &[nombre, valor] : {std::pair{"ClaveProdServ", "84111506"}, std::pair{"Cantidad", "1"},
                                        std::pair{"ClaveUnidad", "ACT"}, std::pair{"Descripcion", "Pago"},
                                        std::pair{"ValorUnitario", "0"}, std::pair{"Importe", "0"},
                                        std::pair{"ObjetoImp", "01"}})
        concepto.Agregar(QLatin1String(nombre), QLatin1String(valor));

    // A receipt without the Pagos 2.0 complement has nowhere to hold its stamp.
    lectura.lugarTimbre = LugarTimbre::Ninguno;
    // An exact comparison: any other complement value leaves out cfdi:Complemento and keeps
    // lugarTimbre at Ninguno.
    if (complemento == PagosCfdi40::Marcador) {
        Elemento &comp = c.Hijo(QStringLiteral("cfdi:Complemento"), QString());
        comp.cierreAparte = true;
        if (!PagosCfdi40::Agregar(serie, folio, comp, error))
            return false;
        comp.lineasCrudas.append(QString());
        lectura.lugarTimbre = LugarTimbre::EnComplemento;
    }
    // lectura.uuid is empty after the reset and only LeerEmisorYSello, given lectura, can have set
    // it.
    if (!lectura.uuid.isEmpty())
        Timbrar(lectura, e.timbrado);
    return true;
}

} // namespace ReciboCfdi40
