#pragma once

#include "ExecuteProcedure.h"
#include "ListasEndereco.h"
#include "PegarImovel.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

// The address picker: up to four tabs by TrabalharCom. "CEP" looks a postal
// code up and resolves it to an address id in a worker thread; "No
// Municipio" lists the client municipality's street sections (or its
// streets, without sections) by district; "Em Outros Municipios" lists the
// addresses of other municipalities by state, city and district and lets
// the clerk add one ("&Novo"). Every list query runs on the connection
// DataBaseName names.
class TF_Seleciona_Imovel : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Seleciona_Imovel(const TArgumentosSelecaoImovel &argumentos, QWidget *pai = nullptr);
    ~TF_Seleciona_Imovel() override;

    // Opens the window modally; the chosen address, or an empty record.
    static TInfoEnd SelecionaImovel(const TArgumentosSelecaoImovel &argumentos);

    // The record of the active tab's current row (see SelecionaImovel).
    TInfoEnd Resultado() const;

    // Actions of the buttons, also for the tests.
    void Pesquisar();
    void Limpar();
    void BT_OkClick();
    void BuscarCEP();
    // The second half of a CEP search: the address found resolved to an
    // address id in the worker thread.
    void ResolverEnderecoCEP(const TEnderecoCEP &endereco);
    void NovoClick();

    QTabWidget *PageControl = nullptr;
    QWidget *tsCEP = nullptr;
    QWidget *tsSecoes = nullptr;
    QWidget *tsLogradouros = nullptr;
    QWidget *tsExternos = nullptr;

    QComboBox *cbCondicao = nullptr;
    QLineEdit *edPesquisa = nullptr;
    QPushButton *btPesquisar = nullptr;
    QPushButton *btLimpar = nullptr;
    QPushButton *btNovo = nullptr;
    QPushButton *BT_Ok = nullptr;
    QPushButton *BT_Cancelar = nullptr;

    QCheckBox *chkBairroSecoes = nullptr;
    QComboBox *cbBairroSecoes = nullptr;
    TGradeKolt *grdSecoes = nullptr;
    QCheckBox *chkBairroLogradouros = nullptr;
    QComboBox *cbBairroLogradouros = nullptr;
    TGradeKolt *grdLogradouros = nullptr;

    QCheckBox *chkEstado = nullptr;
    QCheckBox *chkCidade = nullptr;
    QCheckBox *chkBairro = nullptr;
    QComboBox *cbEstado = nullptr;
    QComboBox *cbCidade = nullptr;
    QComboBox *cbBairro = nullptr;
    TGradeKolt *grdExternos = nullptr;
    QWidget *pnLegenda = nullptr;

    QStackedWidget *pgCEP = nullptr;
    QLineEdit *edCEP = nullptr;
    QPushButton *btBuscarCEP = nullptr;
    QProgressBar *pbCEP = nullptr;
    QLineEdit *edPrefixoCEP = nullptr;
    QLineEdit *edLogradouroCEP = nullptr;
    QLineEdit *edBairroCEP = nullptr;
    QLineEdit *edMunicipioCEP = nullptr;
    QLineEdit *edUFCEP = nullptr;
    QTableWidget *grdColacao = nullptr;

    // The city cell of an external row (a row of Externos()) whose
    // municipality has no link to the person register, while VerificaROJ:
    // light green, darker when selected, as the legend shows; otherwise an
    // invalid colour (the normal one).
    QColor CorCidade(int linha, bool selecionada) const;

    TConjuntoDados *Secoes() const { return FSecoes; }
    TConjuntoDados *Logradouros() const { return FLogradouros; }
    TConjuntoDados *Externos() const { return FExternos; }
    // The server's connection the last CEP search ran on.
    qlonglong ConexaoDaBuscaCEP() const { return FConexaoCEP; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QWidget *CriarBarraPesquisa();
    QWidget *CriarAbaCEP();
    QWidget *CriarAbaInterna(QCheckBox *&marca, QComboBox *&bairros, TGradeKolt *&grade, TConjuntoDados *dados);
    QWidget *CriarAbaExterna();
    void ConfigurarAbas();
    void VerificarColacao();
    void FormShow();
    bool PosicionarReferencial();
    bool BuscarReferencialI();
    bool BuscarReferencialI2();
    void BuscarReferencialE();
    void AbaMudou();
    void AtualizarImovel();
    void FiltraBairro(const QString &nome);
    void BairroDaLinha(bool secoes);
    void AtualizarLugar();
    void EstadoMudou();
    void CidadeMudou();
    void MarcasLugarMudaram();
    void AbrirExternos();
    void AbrirLista(TListaEndereco lista, const TCondicaoSQL &filtro, const TCondicaoSQL &busca);
    TListaEndereco ListaAtiva() const;
    void Aviso(const QString &titulo, const QString &texto);

    TArgumentosSelecaoImovel FArgs;
    QString FConexao;
    QString FCompetencia;
    TMunicipioCliente FCliente;
    TConjuntoDados *FSecoes = nullptr;
    TConjuntoDados *FLogradouros = nullptr;
    TConjuntoDados *FExternos = nullptr;
    TCondicaoSQL FFiltroExterno;
    TInfoEnd FInfoCEP;
    std::optional<int> FIdCEP;
    qlonglong FConexaoCEP = 0;
    bool FColacaoInvalida = false;
    bool FExibida = false;
};
