#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"

#include "core/base/ErrorBD.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <utility>

namespace PKI {
class Certificado;
}

// What the CFDI 3.3 readers share: the catalogs the documents name by
// description, the stored seal and the certificate that made it, the root
// element, and the check that the tree still gives the string the seal was
// made over.
namespace Cfdi33 {

inline const QString NsCfdi = QStringLiteral("http://www.sat.gob.mx/cfd/3");

// The SAT catalogs a 3.3 document names by description.
enum class Catalogo {
    FormaPago,
    Moneda,
    TipoDeComprobante,
    MetodoPago,
    RegimenFiscal,
    Pais,
    UsoCfdi,
    TipoRelacion,
    ClaveProdServ,
    ClaveUnidad,
    Impuesto,
    TipoCadenaPago,
};

// One stored value looked up: whether a row has it (by its description, or
// failing that as a key), and that row's key and, for currencies, decimals.
struct Codigo {
    bool hallado = false;
    QVariant clave;
    QVariant decimales;
    // The key trimmed; siNulo when the row's key is NULL; empty when no row.
    QString Clave(const QString &siNulo) const;
};

// The look-ups of one document: each distinct value once.
class Catalogos {
public:
    [[nodiscard]] bool Buscar(Catalogo catalogo, const QVariant &valor, Codigo &codigo, ErrorBD &error);
    // The key of a value that must resolve: refused, naming what and the
    // value, when it comes out empty.
    [[nodiscard]] bool Requerida(Catalogo catalogo, const QVariant &valor, const QString &siNulo,
                                 const QString &que, QString &clave, ErrorBD &error);

    // Every value a document will ask for, looked up at once, so that
    // Buscar answers from what this read: one statement for a handful of
    // values instead of one or two each. The same rows Buscar would find.
    [[nodiscard]] bool Anticipar(const QList<std::pair<Catalogo, QVariant>> &valores, ErrorBD &error);

private:
    // What each catalog gave, by the value trimmed.
    std::array<QHash<QString, Codigo>, 12> m_vistos;
};

// A currency of the document: its key and the pattern of its amounts
// ("#################0" and its decimals); a NULL key is "MXN" with two.
// Refused when the currency has no catalog row or the row no decimals.
[[nodiscard]] bool Moneda(Catalogos &catalogos, const QVariant &valor, QString &clave, QString &patron,
                          ErrorBD &error);

// An amount in a pattern; NULL as 0.
QString Numero(const QVariant &v, const QString &patron);

// The rows of a statement, its values bound in order, each row as its first
// 'columnas' columns (all of them when 0 or less), numbers read exactly.
[[nodiscard]] bool Filas(const QString &sql, const QVariantList &valores, int columnas,
                         QList<QVariantList> &filas, ErrorBD &error);

// A stored document's header alone: the series' kind into lectura.tipo, the
// columns asked of the kind's header row (FECHA the second) into fila.
// Refused: an unknown series, no such document, no date.
[[nodiscard]] bool LeerEncabezado(const QString &serie, int folio, const QString &columnas,
                                  ComprobanteCfdi40::Lectura &lectura, QVariantList &fila, ErrorBD &error);

// A stored document's header: the series' kind into lectura.tipo, the
// columns asked of the kind's header row (FECHA the second) into fila, its
// stored seal, certificate number and stamp into lectura and e, and the
// certificate that sealed it. Refused: an unknown series, no such document,
// no date, no electronic data, no certificate of the stored number.
[[nodiscard]] bool LeerDocumento(const QString &serie, int folio, const QString &columnas,
                                 ComprobanteCfdi40::Lectura &lectura, QVariantList &fila,
                                 ComprobanteCfdi40::Electronicos &e,
                                 std::shared_ptr<const PKI::Certificado> &certificado, ErrorBD &error);

// The seal, certificate number, UUID and stamp stored for the document;
// refused when it has no electronic-data row.
[[nodiscard]] bool LeerElectronicos(const QString &serie, int folio, ComprobanteCfdi40::Electronicos &e,
                                    ErrorBD &error);

// The certificate whose number is the stored one: VARSIS's, else the
// series' CLAFIEL certificate, as files of the data folder. Refused when
// neither is that certificate, naming the files looked at.
[[nodiscard]] bool CertificadoDelSello(const QString &serie, const QString &noCertificado,
                                       std::shared_ptr<const PKI::Certificado> &certificado, ErrorBD &error);

// How a text of the document was cleaned, each trimmed: NormalizarTexto;
// the same keeping "Ñ"; NormalizarTexto for the issuer's name and the
// article codes, which were once passed with every apostrophe doubled; the
// receiver's RFC (NormalizarValorCadena, in upper case).
enum class Limpiador { Texto, TextoConEnie, TextoEscapadoSql, Rfc };

// The cleaned texts of one document and the forms its seal may have been
// made over: the cleaner once turned "´" and "’" into two apostrophes where
// today it gives one, and the issuer's name and the article codes once had
// their apostrophes doubled before it, an SQL escape that reached the
// document. Each form was applied to the whole document at once; only the
// values some form changes are kept.
class TextosLimpios {
public:
    explicit TextosLimpios(const ArbolCfdi::Elemento &raiz) : m_raiz(&raiz) {}

    // The attribute with crudo cleaned as today, added to e as
    // Elemento::Agregar and AgregarSi do. e is in the tree, on the line of
    // elements last added (every writer adds an element's attributes before
    // the elements that follow it).
    void Agregar(ArbolCfdi::Elemento &e, const QString &atributo, const QVariant &crudo,
                 Limpiador limpiador = Limpiador::Texto,
                 ArbolCfdi::Marca marca = ArbolCfdi::Marca::Requerido);
    void AgregarSi(bool escrito, ArbolCfdi::Elemento &e, const QString &atributo, const QVariant &crudo,
                   Limpiador limpiador = Limpiador::Texto);

    // The texts of a copy of the tree as that form gave them; false when
    // that form gives every text as today's does.
    bool Aplicar(ArbolCfdi::Elemento &copia, bool dosApostrofes, bool escapeSql) const;

private:
    struct Texto {
        QList<qsizetype> camino; // child indices from the root
        QString atributo;
        QString crudo;
        Limpiador limpiador = Limpiador::Texto;
    };
    const ArbolCfdi::Elemento *m_raiz;
    QList<Texto> m_textos;
};

// crudo as that form of the cleaner left it.
QString Limpiar(const QString &crudo, Limpiador limpiador, bool dosApostrofes = false,
                bool escapeSql = false);

// The root element up to its seal: namespaces (Pagos 1.0 with conPagos),
// Version, Serie (the stored one, trimmed, when not blank), Folio, Fecha,
// Sello.
void Raiz(ArbolCfdi::Elemento &c, bool conPagos, const QVariant &serie, int folio, const QVariant &fecha,
          const QString &sello);

// The issuer from VARSIS: its RFC and cleaned name, with the regime given.
[[nodiscard]] bool Emisor(ArbolCfdi::Elemento &c, const QString &regimen, TextosLimpios &textos,
                          ErrorBD &error);

// The related CFDI in one group under the first row's type (types and
// UUIDs ascending); refused when that type does not resolve.
[[nodiscard]] bool Relacionados(const QString &serie, int folio, Catalogos &catalogos, ArbolCfdi::Elemento &c,
                                ErrorBD &error);

// The finished tree against its stored seal: a stored seal must verify over
// the tree's string, or else over the string of one of the cleaner's older
// forms (textos), which the tree then takes. Refused when none verifies. The
// stamp goes in last, checked against the seal.
[[nodiscard]] bool AjustarAlSello(ComprobanteCfdi40::Lectura &lectura, const TextosLimpios &textos,
                                  const PKI::Certificado &certificado, const QString &timbrado,
                                  ErrorBD &error);

} // namespace Cfdi33
