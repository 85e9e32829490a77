/*
 * Builds the tree of one stored 3.3 payment receipt. Leer reads the document row and its seal
 * data, resolves its codes through one Catalogos, and writes the root attributes, any related
 * documents, the emitter, the receiver and the single fixed concept. When the row carries the
 * Pagos marker, the Pagos complement follows, and the addenda comes last before
 * Cfdi33::AjustarAlSello. lugarTimbre records whether the stamp goes inside that complement or in
 * an element of its own.
 */
#include "ReciboCfdi33.h"

#include "AddendaCfdi.h"
#include "Cfdi33.h"
#include "PagosCfdi33.h"

#include "core/base/Formato.h"
#include "core/db/Importes.h"
#include "pki/PKI.h"

using ArbolCfdi::Elemento;
using namespace ComprobanteCfdi40;
using Cfdi33::Catalogo;

namespace ReciboCfdi33 {

bool Leer(const QString &serie, int folio, Lectura &lectura, ErrorBD &error)
{
    // The reset keeps nothing from an earlier read in the caller's Lectura.
    lectura = {};
    QVariantList fila;
    Electronicos e;
    std::shared_ptr<const PKI::Certificado> certificado;
    if (!Cfdi33::LeerDocumento(
            serie, folio,
            QStringLiteral("SERIE, FECHA, SUBTOTAL, TOTAL, MONEDA, TIPODECOMPROBANTE, METODOPAGO, "
                           "LUGAREXPEDICION, CONFIRMACION, REGIMEN, RESIDENCIAFISCAL, NUMREGIDTRIB, "
                           "USOCFDI, COALESCE(COMP_RELACIONADOS, 0), COALESCE(COMPLEMENTO, ''), "
                           "RFC, NOMBRE"),
            lectura, fila, e, certificado, error))
        return false;
    // d(i) is fila's column i in the select's order. For example, d(4) is MONEDA, d(13) the
    // related-documents flag and d(14) the complement marker.
    const auto d = [&fila](int i) { return fila.at(i); };

    Cfdi33::Catalogos catalogos;
    Cfdi33::Codigo codigo;
    if (!catalogos.Anticipar({{Catalogo::Moneda, d(4)},
                              {Catalogo::TipoDeComprobante, d(5)},
                              {Catalogo::RegimenFiscal, d(9)},
                              {Catalogo::UsoCfdi, d(12)},
                              {Catalogo::MetodoPago, d(6)},
                              {Catalogo::Pais, d(10)}},
                             error))
        return false;
    QString moneda, comprobante, regimen, uso;
    // Four codes are required, each with its fallback key: MXN, P, 601 and P01. Any one that fails
    // to resolve stops the read.
    if (!catalogos.Requerida(Catalogo::Moneda, d(4), QStringLiteral("MXN"), QStringLiteral("de la moneda"),
                             moneda, error) ||
        !catalogos.Requerida(Catalogo::TipoDeComprobante, d(5), QStringLiteral("P"),
                             QStringLiteral("del tipo de comprobante"), comprobante, error) ||
        !catalogos.Requerida(Catalogo::RegimenFiscal, d(9), QStringLiteral("601"),
                             QStringLiteral("del régimen fiscal"), regimen, error) ||
        !catalogos.Requerida(Catalogo::UsoCfdi, d(12), QStringLiteral("P01"),
                             QStringLiteral("del uso del CFDI"), uso, error))
        return false;
    // The payment method and the country are optional. An unresolved method falls back to "PPD"
    // through Clave, and an unresolved country leaves pais empty.
    if (!catalogos.Buscar(Catalogo::MetodoPago, d(6), codigo, error))
        return false;
    const QString metodo = codigo.Clave(QStringLiteral("PPD"));
    if (!catalogos.Buscar(Catalogo::Pais, d(10), codigo, error))
        return false;
    const QString pais = codigo.Clave(QString());
    const QString complemento = Recortado(d(14));

    Elemento &c = lectura.raiz;
    Cfdi33::TextosLimpios textos(c);
    Cfdi33::Raiz(c, true, d(0), folio, d(1), lectura.sello);
    c.Agregar(QStringLiteral("NoCertificado"), e.noCertificado);
    AgregarCertificado(c, Para::Archivo, certificado->Base64());
    const QString entero = QStringLiteral("0");
    // SubTotal and Total are formatted with the pattern "0", so they carry no decimals.
    c.Agregar(QStringLiteral("SubTotal"), Formato(ModEstandar::LeerImporte(d(2), 6), entero));
    c.Agregar(QStringLiteral("Moneda"), moneda);
    c.Agregar(QStringLiteral("Total"), Formato(ModEstandar::LeerImporte(d(3), 6), entero));
    c.Agregar(QStringLiteral("TipoDeComprobante"), comprobante);
    // MetodoPago is skipped for types T and P, so it is normally absent on a receipt that resolves
    // to P.
    c.AgregarSi(comprobante != QLatin1String("T") && comprobante != QLatin1String("P") && !metodo.isEmpty(),
                QStringLiteral("MetodoPago"), metodo);
    c.Agregar(QStringLiteral("LugarExpedicion"), Recortado(d(7)));
    const QString confirmacion = Recortado(d(8));
    c.AgregarSi(!confirmacion.isEmpty(), QStringLiteral("Confirmacion"), confirmacion);

    // Related documents are read only when the flag is exactly 1. The select turns a NULL flag
    // into 0.
    if (d(13).toInt() == 1 && !Cfdi33::Relacionados(serie, folio, catalogos, c, error))
        return false;
    if (!Cfdi33::Emisor(c, regimen, textos, error))
        return false;
    Elemento &receptor = c.Hijo(QStringLiteral("cfdi:Receptor"), QStringLiteral("\t"));
    textos.Agregar(receptor, QStringLiteral("Rfc"), d(15), Cfdi33::Limpiador::Rfc);
    textos.AgregarSi(!Recortado(d(16)).isEmpty(), receptor, QStringLiteral("Nombre"), d(16));
    // ResidenciaFiscal and NumRegIdTrib are written only for a COMERCIO_EXTERIOR receipt that has
    // both a resolved country and a trimmed tax id.
    const bool extranjero =
        complemento == QLatin1String("COMERCIO_EXTERIOR") && !pais.isEmpty() && !Recortado(d(11)).isEmpty();
    textos.AgregarSi(extranjero, receptor, QStringLiteral("ResidenciaFiscal"), pais);
    textos.AgregarSi(extranjero, receptor, QStringLiteral("NumRegIdTrib"), d(11));
    textos.Agregar(receptor, QStringLiteral("UsoCFDI"), uso);

    Elemento &conceptos = c.Hijo(QStringLiteral("cfdi:Conceptos"), QStringLiteral("\t"));
    Elemento &concepto = conceptos.Hijo(QStringLiteral("cfdi:Concepto"), QStringLiteral("\t\t"));
    // The concept has no children, and cierreAparte gives it a separate closing tag.
    concepto.cierreAparte = true;
    for (const auto &[nombre, valor] :
         {std::pair{"ClaveProdServ", "84111506"}, std::pair{"Cantidad", "1"}, std::pair{"ClaveUnidad", "ACT"},
          std::pair{"Descripcion", "Pago"}, std::pair{"ValorUnitario", "0"}, std::pair{"Importe", "0"}})
        concepto.Agregar(QLatin1String(nombre), QLatin1String(valor));

    // A receipt without the complement keeps its stamp in one of its own.
    lectura.lugarTimbre = LugarTimbre::Propio;
    // The marker must match exactly, so text that differs in case or spacing gets no complement.
    if (complemento == PagosCfdi33::Marcador) {
        Elemento &comp = c.Hijo(QStringLiteral("cfdi:Complemento"), QString());
        comp.cierreAparte = true;
        // The complement opens with no indent but closes after one tab.
        comp.sangriaCierre = QStringLiteral("\t");
        if (!PagosCfdi33::Agregar(serie, folio, catalogos, comp, textos, error))
            return false;
        lectura.lugarTimbre = LugarTimbre::EnComplemento;
    }
    // The addenda is added first, and only then is the tree adjusted against the seal with the
    // stored stamp; && stops at the first failure.
    return AddendaCfdi::Agregar(serie, folio, c, error) &&
           Cfdi33::AjustarAlSello(lectura, textos, *certificado, e.timbrado, error);
}

} // namespace ReciboCfdi33
