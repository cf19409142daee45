#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class QTabWidget;
class TConstrutorDeFiltro;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TPesquisaInscricao;

// "Pesquisa Inscrição": the modal search through which an option window
// lets the clerk pick the inscription of one origin module. One page per
// search: the module's register as the data dictionary lists it, or the
// vehicles of the traffic fines, or the burials of the cemetery.
class TfrmPesqInscricao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPesqInscricao(const QString &modulo, QWidget *pai = nullptr);
    ~TfrmPesqInscricao() override;

    // Runs the search of the module and returns the value picked as text;
    // empty when the clerk cancels or the list is empty. AInscricao, the
    // caller's current text, is not used. A module whose register cannot
    // be searched is refused (ERecusa) before the dialog shows.
    static QString PesqInscricao(const QString &AModulo, const QString &AInscricao, QWidget *pai = nullptr);

    QTabWidget *pclIncricoes = nullptr;
    QWidget *TabGeral = nullptr;
    QWidget *TabWEXL = nullptr;
    QWidget *TabDAV = nullptr;
    TGradeKolt *dbgGeral = nullptr;
    TGradeKolt *dbgWEXL = nullptr;
    TGradeKolt *dbgDAV = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnCancelar = nullptr;

    QString Modulo;

    // Lists the module's rows (every row); throws the refusal of a module
    // that is not installed.
    void Preparar();
    // The value of the current row of the page shown; empty without one.
    QString Selecionado() const;
    void btnFiltrarClick();

private:
    std::unique_ptr<TPesquisaInscricao> FPesquisa;
    std::unique_ptr<TDicionario_Dados> Dicionario_Dados1;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TConstrutorDeFiltro> ConstrutorDeFiltro1;
};
