#include "BloqueEsquema.h"

#include "Consulta.h"
#include "Transaccion.h"
#include "core/base/Mensajes.h"

namespace {
int g_sentencias = 0;
}

int BloqueEsquema::SentenciasEnviadas()
{
    return g_sentencias;
}

void BloqueEsquema::ReiniciarCuenta()
{
    g_sentencias = 0;
}

BloqueEsquema::BloqueEsquema(const QSqlDatabase &db) : m_db(db) {}

void BloqueEsquema::ProbarTabla(const QString &tabla)
{
    const SondaTabla sonda = Dialecto::De(m_db).ProbarTabla(m_db, tabla);
    m_sondaOk = sonda.ok;
    m_existe = sonda.existe;
    if (!sonda.ok)
        Fallo();
}

void BloqueEsquema::ProbarColumna(const QString &tabla, const QString &columna)
{
    const SondaColumna sonda = Dialecto::De(m_db).ProbarColumna(m_db, tabla, columna);
    m_sondaOk = sonda.ok;
    m_existe = sonda.existe;
    m_tipo = sonda.tipo;
    m_longitud = sonda.longitud;
    if (!sonda.ok)
        Fallo();
}

void BloqueEsquema::RevisarConexion(const QString &texto, const QString &titulo) const
{
    if (m_fallo)
        Mensajes::Mostrar(texto, Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, titulo);
}

void BloqueEsquema::RevisarCierre(const QString &texto, const QString &titulo) const
{
    RevisarConexion(texto, titulo);
}

// Each unit runs as a transaction of its own, or as a savepoint inside a
// save that is open on the connection: a statement that fails there (the
// object exists already) undoes only itself and leaves the save intact.
bool BloqueEsquema::EjecutarUnidad(const QStringList &sentencias, const QVariantList &valores)
{
    Transaccion unidad(m_db, Transaccion::Anidada::PuntoGuardado);
    if (!unidad.Valida())
        return false;
    for (const QString &sql : sentencias) {
        Consulta q(m_db, sql);
        for (const QVariant &v : valores)
            q << v;
        if (!q.Ejecutar())
            return false; // the guard rolls the unit back
    }
    return unidad.Confirmar();
}

bool BloqueEsquema::Ejecutar(const QString &sql, const QVariantList &valores)
{
    ++g_sentencias;
    if (EjecutarUnidad({sql}, valores))
        return true;
    Fallo();
    return false;
}

void BloqueEsquema::CrearTabla(const DefTabla &tabla)
{
    // The table and the record of its declared types stand or fall together.
    ++g_sentencias;
    if (!EjecutarUnidad(Dialecto::De(m_db).SentenciasCrearTabla(tabla)))
        Fallo();
}

void BloqueEsquema::AgregarColumna(const QString &tabla, const QString &columna, const QString &tipo)
{
    const QStringList sentencias = Dialecto::De(m_db).SentenciasAgregarColumna(tabla, {columna, tipo});
    // The column's own statement decides; recording its declared type after it is a detail.
    if (!Ejecutar(sentencias.first()))
        return;
    for (qsizetype i = 1; i < sentencias.size(); ++i)
        (void)EjecutarUnidad({sentencias.at(i)});
}

void BloqueEsquema::AmpliarColumna(const QString &tabla, const QString &columna, const QString &tipoFinal)
{
    const Dialecto &dialecto = Dialecto::De(m_db);
    const SondaColumna actual = dialecto.ProbarColumna(m_db, tabla, columna);
    if (!actual.ok || !actual.existe) {
        // Widening what is not there fails, as the statement would.
        Fallo();
        return;
    }
    if (!Dialecto::NecesitaAmpliar(TipoDeclarado::Leer(actual.declarado), TipoDeclarado::Leer(tipoFinal)))
        return;
    ++g_sentencias;
    if (!dialecto.CambiarTipo(m_db, tabla, {columna, tipoFinal}))
        Fallo();
}

void BloqueEsquema::EliminarTabla(const QString &tabla)
{
    Ejecutar(QStringLiteral("DROP TABLE ") + tabla);
}

void BloqueEsquema::ModificarFilas(const QString &sql, const QVariantList &valores)
{
    if (FaltaConfirmada())
        Ejecutar(sql, valores);
}

void BloqueEsquema::InsertarFila(const FilaInicial &fila)
{
    if (FaltaConfirmada())
        Ejecutar(fila.SentenciaInsertar(), fila.Valores());
}
