#pragma once

#include "core/base/Ajustes.h"

#include <QDateTime>
#include <QString>

// Who is stamping a document right now. A workstation writes its claim
// (provider, workstation, time) into the document's DATOS_RESPONSE rows
// before its request leaves, in a statement of its own that succeeds only
// where no other claim and no UUID is: of two workstations stamping one
// document at once, one sends and the other is told who does.
namespace Mod_MultiPac {

// Minutes after which a claim whose holder never reported back may be taken
// over, and then only through its own provider (asking it again returns the
// stamp it may have made). Whatever it says, a claim lasts at least twice
// the web time-out (Servicios/TiempoEsperaWeb): its holder may still be
// waiting for the provider's answer.
const Ajuste<int> &MinutosReclamo();

struct Reclamo {
    QString pac, equipo, clave; // clave: what tells one claim from another
    QDateTime fecha;
    bool vencido = false; // older than MinutosReclamo and the web wait
    bool Hay() const { return !clave.isEmpty(); }
};

// The document's claim, if any. False, with ModPAC::MensajePAC, when it
// could not be read.
[[nodiscard]] bool LeerReclamo(const QString &serie, int folio, Reclamo &reclamo);

// "… lo está timbrando PRODIGIA desde el equipo CAJA2 (15/12/2026 06:10:00)…"
QString TextoReclamoAjeno(const QString &serie, int folio, const Reclamo &reclamo);

// The claim of one stamping call: taken before the first request, moved to
// the provider of each try, and let go when the call ends, unless a stamp
// was stored (the claim then stays with the provider that stamped).
class ReclamoDocumento {
public:
    ReclamoDocumento(QString serie, int folio) : m_serie(std::move(serie)), m_folio(folio) {}
    ~ReclamoDocumento();
    ReclamoDocumento(const ReclamoDocumento &) = delete;
    ReclamoDocumento &operator=(const ReclamoDocumento &) = delete;

    // Claims the document for proveedor: a free one, one this call holds, or
    // (with vencido) the stale claim read before. False, with the reason in
    // motivo, when another holds it or the statement failed.
    [[nodiscard]] bool Tomar(const QString &proveedor, QString &motivo, const Reclamo *vencido = nullptr);
    bool Tomado() const { return !m_clave.isEmpty(); }
    // The stamp is stored: the claim stays.
    void Conservar() { m_clave.clear(); }

private:
    bool Soltar();

    QString m_serie;
    int m_folio;
    QString m_clave;
};

} // namespace Mod_MultiPac
