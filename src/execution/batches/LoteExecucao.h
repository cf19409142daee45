#pragma once

#include "BancoSQL.h"

#include <QList>
#include <QString>
#include <QStringList>

// The execution batch (ZEQ_LOTE) and its items (ZEQ_LOTE_INSCRICOES): the
// module parameters the batch windows read, the rules of the new-batch
// dialog, deleting a batch, removing items and handing a protest batch over
// to the notaries' centre. No widgets here: the windows ask their questions
// and show the refusals (ERecusa) these functions throw.

// The module parameters of the execution batches (module "KOLT"), read once
// per action.
struct TParametrosLoteExecucao
{
    QString Modos = QStringLiteral("1");          // EFMANUAL: modes offered for new batches
    int Agrupamento = 0;                          // LOTEGRUP
    QString PeticionamentoEletronico = QStringLiteral("N");   // HABPETEL
    int DividasPorGrupo = 5;                      // QTDIDAPR
    bool NumerarCDA = false;                      // NCDALOTE = "S"
    int PadraoRetornoForum = 0;                   // PRRETFOR: 0 the state court's files, 1 SAJ
    int ComparaRetornoForum = 1;                  // COMVALER: how sent and returned records are compared
    QString ValidacaoDocumento = QStringLiteral("A");   // EFCPFCPJ: the check of the parties' CPF / CNPJ
    int EnderecoParte = 0;                        // UTMSENPE: which address the parties of a filing get

    static TParametrosLoteExecucao Ler();
};

// The protest configuration: the composite module parameter "PROTESTO" of
// module "KOLT", thirteen items joined by "|" in this order, each read as
// "PROTESTO.<item>". Read once per action. A logical item stored "True"
// reads "S", anything else "N".
struct TParametrosProtesto
{
    // APRESEN: the presenter code the notaries' centre gave. Generation
    // reads it with "0" (not configured); the configuration page shows
    // "999", the centre's test code, while none is stored.
    QString Apresentante = QStringLiteral("0");
    static inline const QString ApresentanteDaPagina = QStringLiteral("999");
    int Municipio = 0;                           // MUNICIP: IBGE code, 7 digits
    int Banco = 0;                               // BANCO: REFERENCIAL of UVE_BANCOS
    QString Conta;                               // CONTA
    bool Execucao = false;                       // EXECUCAO: debts in execution may be added
    QString Portador = QStringLiteral("C");      // PORTADOR: bearer's declaration
    QString Aceite;                              // ACEITE: "N", "S" or "B"
    int LayoutCDA = -1;                          // LAYCDA
    int LayoutGuia = -1;                         // LAYGUIA
    bool GerarArquivos = false;                  // GERARARQ: CDA and guide PDFs
    QString Formato = QStringLiteral("TXT");     // FORMATAQ: "TXT" or "XML"
    QString UsuarioWebService;                   // USERXML
    QString SenhaWebService;                     // SENHAXML, as stored (encrypted)

    static TParametrosProtesto Ler();
};

// The named lock (TravaNomeada.h) every unit that puts debts into protest
// lots holds, so that two stations never put one debt into two lots.
QString TravaDividasProtesto();

// A mode of execution of a batch ("0" Manual ... "3" Protesto).
struct TModoExecucao
{
    QString Valor;
    QString Texto;
};

// The texts of the modes and of the groupings as the windows show them.
QString TextoModoExecucao(const QString &modo);
QString TextoAgrupamentoLote(int agrupamento);   // TP_AGRUPAMENTO 0 to 3
QString TextoTipoLote(int tipo);                 // TIPO_LOTE

// The modes offered by the new-batch dialog, in the order of EFMANUAL;
// "Manual" alone when none of its entries names a mode.
QList<TModoExecucao> ModosNovoLote(const QString &efmanual);

// The grouping list of the new-batch dialog for LOTEGRUP: its entries,
// whether the clerk may change it and which entry starts chosen.
struct TAgrupamentoNovoLote
{
    QStringList Itens;
    bool Habilitado = false;
    int Indice = 0;

    // TP_AGRUPAMENTO stored for the chosen entry: its position + 1 when
    // the list has its three entries, 0 ("Livre") otherwise.
    int Gravado(int indice) const;
};
TAgrupamentoNovoLote AgrupamentoNovoLote(int lotegrup);

// What the new-batch dialog hands over.
struct TNovoLote
{
    QString Descricao;
    QString Modo;                 // empty: none chosen
    QString Observacoes;
    bool SomenteAcordoEmDia = false;
    int Agrupamento = 0;          // TP_AGRUPAMENTO
};

// One open batch as the window lists it.
struct TLoteExecucao
{
    int Lote = 0;
    int Tipo = 1;                 // TIPO_LOTE
    int Status = 0;
    int UsuarioAbertura = 0;
    QString Descricao;
    QString Modo;                 // TIPO_EXECUCAO
    int Agrupamento = 0;          // TP_AGRUPAMENTO

    bool Protesto() const { return Modo == QStringLiteral("3"); }
};

class TLotesExecucao
{
public:
    // Refuses (ERecusa) an empty description or no mode, and an electronic
    // batch while HABPETEL is "N"; otherwise inserts the batch, open, with
    // the logged-in user as its opener, audits it and gives its number.
    static int Criar(const TNovoLote &novo, const TParametrosLoteExecucao &parametros);

    // The batch; ERecusa when it does not exist.
    static TLoteExecucao Ler(int lote);

    // Stores a new description; a blank one changes nothing.
    static void AlterarDescricao(int lote, const QString &descricao);

    // Deletes the batch's items, then the batch, in one unit.
    static void Excluir(int lote);

    // Deletes the given items of the batch, audits each and clears the
    // forum protocols of the batch's processes, in one unit.
    static void RemoverItens(int lote, const QList<int> &itens);

    // Clears PT_FORUM and PT_FORUM_ANO of the batch's execution processes:
    // their protocols no longer match the batch's content.
    static void LimparProtocolos(int lote, const QString &conexao = AliasPadrao);

    // Whether the logged-in user counts as the opener of the batch (a
    // system administrator counts unless apenasOProprio).
    static bool Abridor(const TLoteExecucao &lote, bool apenasOProprio = false);

    // The lines of the protest configuration that are missing ("Banco /
    // Agência não configurado.", "Número da conta não configurado."),
    // empty when the configuration is complete.
    static QStringList ConfiguracaoProtestoIncompleta();
    static QStringList ConfiguracaoProtestoIncompleta(const TParametrosProtesto &protesto);

    // Hands a protest batch over to protest: the protest row, one protest
    // debt per open item with an inscription, a debtor and no protest yet
    // (a debt without debtor is passed over), and the
    // batch to status 4, in one unit. A missing configuration is refused
    // (title "Salvar Lote"); any other failure is undone and refused with
    // "Falha ao cadastrar lote de protesto" (title "Erro"). Gives the new
    // protest id.
    static int Protestar(int lote);
};
