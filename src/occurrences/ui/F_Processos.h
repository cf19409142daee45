#pragma once

#include "DocumentosDigitalizados.h"
#include "GravacaoOcorrencia.h"
#include "ProcessoOcorrencia.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "Processos": where the clerk states the administrative process behind an
// action (number, year, date, occurrence type and occurrence, history and
// attached files). The recording routines only read it (through
// IJanelaProcesso); the occurrence frame creates, edits and views one
// occurrence row through the three entry points.
class TF_Processos : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Processos(QWidget *pai = nullptr);

    // The dialog as the recording routines' process window: what the
    // program registers behind IJanelaProcesso.
    static std::unique_ptr<IJanelaProcesso> CriarJanelaProcesso();

    // True when written or cancelled, false when the occurrence rules
    // refused the save; a failure throws with its reason under "Ocorreu um
    // erro ao salvar a ocorrência!" (a lost connection as it is).
    static bool NovaOcorrencia(int refOrigem, const QString &tpOcorrencia, const QString &AuditoriaForm);
    static bool EditarOcorrencia(int refOrigem, int refOcorrencia, int Motivo, const QString &tpOcorrencia,
                                 const QString &AuditoriaForm, int Editavel);
    static void VisualizarOcorrencia(int refOcorrencia);

    // Colours of the process number as checked against the protocol.
    static constexpr unsigned corValido = 14679759;
    static constexpr unsigned corInvalido = 14155259;
    static constexpr unsigned corInexistente = 14803455;

    bool xObrigatorio = false;
    QString AuditoriaForm;

    // Loads the active types (of the system code, or all for -1) whose
    // subject is among assuntos (any when empty), then their occurrences.
    void PegaTpOcorrencia(int codsis, const QList<int> &assuntos);
    void PegaOcorrencia(int idTipo);
    // Readies the window for a new or edited occurrence of an origin kind.
    void PreparaFormulario(const QString &tipo, const QString &titulo);
    // Colours the number and year by the protocol register.
    void ProcuraProcesso();
    // What the clerk filled in.
    TDadosOcorrencia Dados() const;
    TRespostaProcesso Resposta(bool aceito) const;
    // Adds a file to the attachment list.
    void AdicionarAnexo(const QString &caminho);
    // Columns of the attachment list; a click on the last two opens or
    // removes the row's file.
    static constexpr int colArquivo = 0;
    static constexpr int colVisualizar = 1;
    static constexpr int colRemover = 2;
    void lstAnexosCellClicked(int linha, int coluna);
    // Shows an attached file to the clerk: a copy in the program's private
    // temporary folder, and only for the document types the desktop may
    // open (GravarDocumentoTemporario), handed to the desktop's viewer.
    void AbrirAnexo(int linha);
    // Lists the documents stored against an occurrence (its principal key)
    // before the files added here; they are shown, never removed here.
    void MostrarAnexosGuardados(int registro);
    // The caption of the attachment group for that many files.
    static QString TituloAnexos(int quantidade);

    void btOKClick();
    void btNovaOcorrenciaClick();
    void btSalvarOcorrenciaClick();
    void btCancelarOcorrenciaClick();
    void btModeloClick();
    void btAnexarClick();

    QLineEdit *edtProcesso;
    QLineEdit *edtAno;
    QDateEdit *edtData;
    QComboBox *cbTipo;
    QComboBox *cbOcorrencia;
    QPushButton *btNovaOcorrencia;
    QLineEdit *edtOcorrencia;
    QPushButton *btSalvarOcorrencia;
    QPushButton *btCancelarOcorrencia;
    QPlainTextEdit *mmHistorico;
    QGroupBox *gbAnexar;
    QTableWidget *lstAnexos;
    QPushButton *btAnexar;
    QWidget *pnLegenda;
    QPushButton *btModelo;
    QPushButton *btOK;
    QPushButton *btCancelar;

private:
    void AtualizarAnexos();
    void AbrirGuardado(int indice);
    // Opens the private copy copiar makes; a copy refused or a desktop
    // without a viewer for it is told to the clerk.
    void AbrirCopia(const std::function<QString()> &copiar);
    void Colorir(unsigned cor);
    void Selecionar(int idTipo, int idOcorrencia);

    struct TTipoLista
    {
        int Id;
        QString Obrigatorio;
        int Padrao;
    };
    QList<TTipoLista> FTipos;
    QList<TDocumentoDigitalizado> FGuardados;
    TAnexosOcorrencia FAnexos;
    unsigned FCor = 0;
    bool FLegenda = false;
    QString FProtocolo;
};
