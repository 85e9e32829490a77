#pragma once

#include "Conexion.h"
#include "Dialecto.h"
#include "EsquemaInicial.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// One block of a schema step: one probe, the statements it guards and the
// block's own failure checks. Every statement runs on its own (its own
// transaction, or a savepoint when a save is open on the connection); a
// failure is remembered by the block and the block goes on, so one missing
// object never keeps the next from being created.
//
//     BloqueEsquema b;
//     b.ProbarColumna("ARTICULOS", "NUMSERIE");
//     if (b.Falta()) {
//         b.AgregarColumna("ARTICULOS", "NUMSERIE", "INT");
//         b.ModificarFilas("UPDATE ARTICULOS SET NUMSERIE = 1");
//     }
//     b.RevisarCierre("Ha ocurrio un Error ...", "Kantelo");
class BloqueEsquema {
public:
    explicit BloqueEsquema(const QSqlDatabase &db = ModEstandar::ConexionPrincipal());

    // The block's probe.
    void ProbarTabla(const QString &tabla);
    void ProbarColumna(const QString &tabla, const QString &columna);

    // The probed object is missing, or the probe could not tell: either way
    // the additive statements are attempted (they fail harmlessly where the
    // object exists).
    bool Falta() const { return !m_sondaOk || !m_existe; }
    // The probe ran and found the object missing: only then may a block
    // change or add rows, so a failed probe never rewrites data.
    bool FaltaConfirmada() const { return m_sondaOk && !m_existe; }
    bool SondaOk() const { return m_sondaOk; }
    // What the column probe read: the type name in lower case and the length
    // in bytes (-1 for the MAX types).
    const QString &TipoSondeado() const { return m_tipo; }
    int LongitudSondeada() const { return m_longitud; }

    bool HayFallo() const { return m_fallo; }

    // The checks: the message (critical icon, OK button) when a statement of
    // this block has failed.
    void RevisarConexion(const QString &texto, const QString &titulo) const;
    void RevisarCierre(const QString &texto, const QString &titulo) const;

    // Guarded statements. Types are written as the schema declares them.
    void CrearTabla(const DefTabla &tabla);
    void AgregarColumna(const QString &tabla, const QString &columna, const QString &tipo);
    // Gives the column its final type, unless it already has it or a wider
    // one: a widening never narrows.
    void AmpliarColumna(const QString &tabla, const QString &columna, const QString &tipoFinal);
    void EliminarTabla(const QString &tabla);
    // A statement that changes or adds rows: it runs only when the probe
    // found the object missing.
    void ModificarFilas(const QString &sql, const QVariantList &valores = {});
    void InsertarFila(const FilaInicial &fila);

    const QSqlDatabase &db() const { return m_db; }

    // How many guarded statements the blocks have sent since the last reset
    // (a current database must cost none).
    static int SentenciasEnviadas();
    static void ReiniciarCuenta();

private:
    bool Ejecutar(const QString &sql, const QVariantList &valores = {});
    bool EjecutarUnidad(const QStringList &sentencias, const QVariantList &valores = {});
    void Fallo() { m_fallo = true; }

    QSqlDatabase m_db;
    bool m_sondaOk = false;
    bool m_existe = false;
    bool m_fallo = false;
    QString m_tipo;
    int m_longitud = 0;
};
