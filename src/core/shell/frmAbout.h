#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// The About window: title, version and date of the program, the system's
// information tool, and the two maintenance commands (reinitialisation,
// and the restore reached only by Alt+T), both for users allowed backups
// who type their password again.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // Starts the system's information tool, or says it is not available.
    void StartSysInfo();
    // A registry value under a root ("HKEY_LOCAL_MACHINE"): a text as it is,
    // a number as its decimal text. False, with value empty, when it cannot
    // be read (always, off Windows).
    bool GetKeyValue(const QString &root, const QString &key, const QString &valueName, QString &value);

    // "Versión " and the major, minor and revision numbers without leading
    // zeros: "2.01.0006" gives "Versión 2.1.6".
    static QString TextoVersion(const QString &version);

    // The restore of the database, set by the maintenance subsystem; while
    // it is empty the command is switched off.
    static inline std::function<void(QWidget *ventana)> Restaurar;
    // Off Windows: finds a program on the PATH (empty when missing) and
    // starts one (false when it could not). Empty: the system's own ways.
    static inline std::function<QString(const QString &programa)> BuscarPrograma;
    static inline std::function<bool(const QString &ruta)> IniciarPrograma;

    QLabel *Image1;
    QLabel *lblTitle;
    QLabel *lblDescription;
    QLabel *lblVersion;
    QLabel *lblVersionActualizacion;
    QLabel *lblFechaVersion;
    QLabel *lblVentas;
    QLabel *lblTelefonoVentas;
    QLabel *lblConmutador;
    QLabel *lblTelefonoConmutador;
    QLabel *lblCorreo;
    QLabel *lblCorreoSoporte;
    QLabel *lblDireccion;
    std::array<QFrame *, 2> Line1{}; // "Line1_0" grey, "Line1_1" white
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;
    QPushButton *cmdReinicia;
    QPushButton *cmdRestaurar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
    void ActualizarComandos();
    void cmdReinicia_Click();
    void cmdRestaurar_Click();
    QString RutaInfoSistema();
};
