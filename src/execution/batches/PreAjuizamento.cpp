#include "PreAjuizamento.h"

#include "Banco.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "GeradorProtocoloForum.h"
#include "Info.h"
#include "Parametros.h"
#include "TravaNomeada.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

namespace pre_ajuizamento {

const QString TituloLote = QStringLiteral("Pré-ajuizar Lote");

// An item of the batch as the run walks it.
struct TItem
{
    int Item = 0;
    int Divida = 0;
    int Sequencia = 0;
    int SequenciaAno = 0;
};

using TGrupo = QList<TItem>;

// The batch's items in the order of the item list, cut into their groups
// (contiguous in that order).
QList<TGrupo> LerGrupos(const QString &conexao, int lote)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select ID_LOTE_ITENS, ID_DIVIDA, coalesce(ID_AGRUPA_CONTRIBUINTE, -1), "
                                     "coalesce(SEQUENCIA, 0), coalesce(SEQUENCIA_ANO, 0) from ZEQ_LOTE_INSCRICOES "
                                     "where ID_LOTE = :LOTE order by coalesce(ID_AGRUPA_CONTRIBUINTE, -1), ID_LOTE_ITENS"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TGrupo> grupos;
    int anterior = 0;
    while (consulta.Proximo()) {
        const int grupo = consulta.Valor(2).toInt();
        if (grupos.isEmpty() || grupo != anterior)
            grupos.append(TGrupo());
        anterior = grupo;
        grupos.last().append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(3).toInt(),
                              consulta.Valor(4).toInt()});
    }
    return grupos;
}

// A debt of a group that is still to be filed, with what its update needs.
struct TDividaGrupo
{
    int Item = 0;
    int Divida = 0;
    int Devedor = 0;
    QString Modulo;
    QString Inscricao;
    QVariant D058;
};

// The filed values of a group.
struct TValoresGrupo
{
    double Valor = 0;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    QList<TDividaGrupo> Dividas;
};

TValoresGrupo ValoresDoGrupo(const QString &conexao, const TGrupo &grupo)
{
    TValoresGrupo valores;
    TConsulta divida(conexao);
    divida.Preparar(QStringLiteral("select D016, coalesce(D038, 0), D011, D001, D019, D058 from KOLT_LDIVIDA "
                                   "where D000 = :D"));
    TConsulta detalhes(conexao);
    detalhes.Preparar(QStringLiteral(
        "select coalesce(sum(coalesce(VALOR_IMPOSTO, 0) + coalesce(VALOR_TAXA, 0) + coalesce(SALDO_ADITADO, 0) + "
        "coalesce(SALDO_IMPOSTO, 0) + coalesce(SALDO_TAXA, 0) + coalesce(MULTA, 0) + coalesce(JUROS, 0) + "
        "coalesce(CORRECAO, 0) - coalesce(DESCONTO, 0)), 0), coalesce(sum(MULTA), 0), coalesce(sum(JUROS), 0), "
        "coalesce(sum(CORRECAO), 0) from KOLT_DETALHE where REF_LDIVIDA = :D and STATUS = 0"));
    for (const TItem &item : grupo) {
        divida.Vincular(QStringLiteral("D"), item.Divida);
        divida.Executar();
        if (!divida.Proximo() || divida.Valor(0).toString() != QStringLiteral("N"))
            continue;
        const double fracao = divida.Valor(1).toDouble();
        valores.Dividas.append({item.Item, item.Divida, divida.Valor(2).toInt(), divida.Valor(3).toString().trimmed(),
                                divida.Valor(4).toString(), divida.Valor(5)});
        detalhes.Vincular(QStringLiteral("D"), item.Divida);
        detalhes.Executar();
        detalhes.Proximo();
        const double total = detalhes.Valor(0).toDouble();
        valores.Valor += total - fracao * total;
        valores.Multa = RoundDec(valores.Multa + (1 - fracao) * detalhes.Valor(1).toDouble(), 2);
        valores.Juros = RoundDec(valores.Juros + (1 - fracao) * detalhes.Valor(2).toDouble(), 2);
        valores.Correcao = RoundDec(valores.Correcao + (1 - fracao) * detalhes.Valor(3).toDouble(), 2);
    }
    return valores;
}

// The debtor named in the process for a debt: for a property-tax debt
// without D058 the property's owner or possessor (TIPODEV tells which comes
// first), else the debt's debtor.
int DevedorDoProcesso(const QString &conexao, const TDividaGrupo &divida, const QString &tipoDevedor)
{
    if (divida.D058.isNull() || divida.D058.toInt() != 0 || divida.Modulo != QStringLiteral("IPTU"))
        return divida.Devedor;
    TConsulta imovel(conexao);
    imovel.Preparar(QStringLiteral("select I001, I011 from DRYX_IMOVEIS where I000 = :I"));
    imovel.Vincular(QStringLiteral("I"), divida.Inscricao);
    imovel.Executar();
    if (!imovel.Proximo())
        return divida.Devedor;
    bool numero = false;
    const int possuidor = imovel.Valor(1).toString().trimmed().toInt(&numero);
    const QVariant segundo = numero ? QVariant(possuidor) : QVariant();
    const QVariant primeiro = imovel.Valor(0);
    const QList<QVariant> ordem = tipoDevedor == QStringLiteral("0") ? QList<QVariant>{primeiro, segundo}
                                                                     : QList<QVariant>{segundo, primeiro};
    for (const QVariant &pessoa : ordem)
        if (!pessoa.isNull())
            return pessoa.toInt();
    return divida.Devedor;
}

// Launches the expenses of kind tipo on the process; per party with the
// person's name in the note. Each key is drawn in the unit; a failing
// insert fails the group.
void LancarDespesas(const QString &conexao, const QList<TDespesaPreAjuizamento> &despesas, int tipo, int processo,
                    const QString &pessoa, int usuario)
{
    for (const TDespesaPreAjuizamento &despesa : despesas) {
        if (despesa.TipoDespesa != tipo)
            continue;
        const int chave = ProximoNumeroMacroTravado(conexao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                                                    QStringLiteral("ID_TRAMITACAO"), QString());
        ExecutarSQL(conexao,
                    QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, "
                                   "ID_MOTIVO_TRAMITACAO, ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, "
                                   "FRACAO_PAGA) values (:ID, :E, :M, :U, %1, :V, :C, :O, 0)")
                        .arg(TDialeto::DaConexao(conexao).Agora()),
                    {{QStringLiteral("ID"), chave},
                     {QStringLiteral("E"), processo},
                     {QStringLiteral("M"), despesa.Despesa},
                     {QStringLiteral("U"), usuario},
                     {QStringLiteral("V"), despesa.Valor},
                     {QStringLiteral("C"), QStringLiteral("Despesa lançada ao pré-ajuizar execução")},
                     {QStringLiteral("O"), tipo == 1 ? QVariant(QStringLiteral("Despesa relativa á parte ") + pessoa)
                                                     : QVariant(QMetaType(QMetaType::QString))}});
    }
}

// Groups per unit of work. Each group stands or falls alone: a failing
// group undoes its chunk, which runs again group by group.
constexpr int GruposPorConfirmacao = 100;

// The run's state shared by its groups.
struct TCorrida
{
    QString Conexao;
    int Lote = 0;
    const TOpcoesPreAjuizamento *Opcoes = nullptr;
    const TConsultaPartesDivida *Partes = nullptr;
    TGeradorProtocoloForum *Gerador = nullptr;
    QDateTime Momento;
    int Ano = 0;
    bool Eletronico = false;
    int Processos = 0;   // processes made so far, for the attorneys' turn
    // The protocol and the turn each group took, by its position: a group
    // undone with its chunk and run again keeps them.
    QHash<int, std::pair<int, int>> Numeros;

    std::pair<int, int> NumerosDoGrupo(int indice)
    {
        auto achado = Numeros.constFind(indice);
        if (achado != Numeros.cend())
            return *achado;
        const std::pair<int, int> numeros{Gerador->PegarProtocolo(), Processos++};
        Numeros.insert(indice, numeros);
        return numeros;
    }
};

// The process's administrative number and its year.
std::pair<int, int> SequenciaDoProcesso(const TCorrida &corrida, const TGrupo &grupo)
{
    if (corrida.Opcoes->NumerarCDANoLote) {
        const TItem &primeiro = grupo.first();
        return {primeiro.Sequencia, primeiro.SequenciaAno > 0 ? primeiro.SequenciaAno : corrida.Ano};
    }
    TravarNome(corrida.Conexao, QStringLiteral("KOLT_EXECUCAO.SEQUENCIA"));
    return {ProximoNumeroMacroTravado(corrida.Conexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("SEQUENCIA"),
                                      QStringLiteral("SEQUENCIA_ANO = %1").arg(corrida.Ano)),
            corrida.Ano};
}

int InserirProcesso(TCorrida &corrida, const TGrupo &grupo, int indice, const TValoresGrupo &valores)
{
    const auto [protocolo, vez] = corrida.NumerosDoGrupo(indice);
    const int processo = ProximoNumeroMacroTravado(corrida.Conexao, QStringLiteral("KOLT_EXECUCAO"),
                                                   QStringLiteral("ID_EXECUCAO"), QString());
    const auto [sequencia, anoSequencia] = SequenciaDoProcesso(corrida, grupo);
    ExecutarSQL(corrida.Conexao,
                QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, ID_PROCURADOR, FORMA_INSCRICAO, PT_FORUM, "
                               "PT_FORUM_ANO, ID_LOTE, DT_ENVIO_FORUM, VL_AJUIZADO, VL_AJUIZADO_MULTA, "
                               "VL_AJUIZADO_JUROS, VL_AJUIZADO_CORRECAO, DT_ATUALIZACAO_CALCULO, SEQUENCIA, "
                               "SEQUENCIA_ANO, STATUS, GARE_PAGO, HONORARIO_PAGO, ID_MESTRE, PR_SUBEXECUCAO, "
                               "LC_AJUIZAMENTO, ELETRONICO) values (:E, :PROC, 'A', :PT, :ANO, :LOTE, :MOMENTO, "
                               ":VALOR, :MULTA, :JUROS, :CORRECAO, :MOMENTO, :SEQ, :SEQANO, 2, 'N', 'N', :E, 0, "
                               ":LOCAL, :ELETRONICO)"),
                {{QStringLiteral("E"), processo},
                 {QStringLiteral("PROC"), TPreAjuizamento::ProcuradorDoProcesso(*corrida.Opcoes, vez)},
                 {QStringLiteral("PT"), protocolo},
                 {QStringLiteral("ANO"), corrida.Ano},
                 {QStringLiteral("LOTE"), corrida.Lote},
                 {QStringLiteral("MOMENTO"), corrida.Momento},
                 {QStringLiteral("VALOR"), valores.Valor},
                 {QStringLiteral("MULTA"), valores.Multa},
                 {QStringLiteral("JUROS"), valores.Juros},
                 {QStringLiteral("CORRECAO"), valores.Correcao},
                 {QStringLiteral("SEQ"), sequencia},
                 {QStringLiteral("SEQANO"), anoSequencia},
                 {QStringLiteral("LOCAL"), corrida.Opcoes->Local},
                 {QStringLiteral("ELETRONICO"), corrida.Eletronico ? 1 : 0}});
    return processo;
}

// The debt linked to the process with its filing values frozen, and its
// change-memory row.
void AjuizarDivida(const TCorrida &corrida, const TDividaGrupo &divida, int processo)
{
    ExecutarSQL(corrida.Conexao,
                QStringLiteral("update KOLT_LDIVIDA set D053 = :MOMENTO, D016 = 'P', D067 = :DEVEDOR, D068 = D009, "
                               "D052 = D038, D049 = D034, D050 = D035, D051 = D036, ID_EXECUCAO = :E where D000 = :D"),
                {{QStringLiteral("MOMENTO"), corrida.Momento},
                 {QStringLiteral("DEVEDOR"), DevedorDoProcesso(corrida.Conexao, divida, corrida.Opcoes->TipoDevedor)},
                 {QStringLiteral("E"), processo},
                 {QStringLiteral("D"), divida.Divida}});
    ExecutarSQL(corrida.Conexao,
                QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, CONTEUDO_MODIFICADO, "
                               "VALOR_ATUAL) values (:D, 'D016', :MOMENTO, :U, 'N', 'P')"),
                {{QStringLiteral("D"), divida.Divida},
                 {QStringLiteral("MOMENTO"), corrida.Momento},
                 {QStringLiteral("U"), corrida.Opcoes->Usuario}});
}

// The parties of the process: a person once, his address as the last debt
// that named him gave it, charged once per per-party expense.
class TPartesProcesso
{
public:
    TPartesProcesso(const TCorrida &corrida, int processo) : FCorrida(corrida), FProcesso(processo) {}

    void Gravar(const TPessoaParte &parte)
    {
        const bool nova = !FOrdem.contains(parte.IdPessoa);
        if (nova)
            FOrdem.insert(parte.IdPessoa, int(FOrdem.size()) + 1);
        ExecutarSQL(FCorrida.Conexao,
                    nova ? QStringLiteral("insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PARTE, ID_PESSOA, TP_PESSOA, "
                                          "END_PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, COMPLEMENTO, BAIRRO, "
                                          "DS_MUNICIPIO, UF, CEP) values (:E, :PARTE, :P, :TP, :PRINC, :LOG, :NUM, "
                                          ":COMPL, :BAIRRO, :MUN, :UF, :CEP)")
                         : QStringLiteral("update KOLT_PARTES_PROCESSO set TP_PESSOA = :TP, END_PRINCIPAL = :PRINC, "
                                          "DS_LOGRADOURO = :LOG, NR_ENDERECO = :NUM, COMPLEMENTO = :COMPL, BAIRRO = "
                                          ":BAIRRO, DS_MUNICIPIO = :MUN, UF = :UF, CEP = :CEP where ID_EXECUCAO = :E "
                                          "and ID_PESSOA = :P and ID_PARTE = :PARTE"),
                    {{QStringLiteral("E"), FProcesso},
                     {QStringLiteral("PARTE"), FOrdem.value(parte.IdPessoa)},
                     {QStringLiteral("P"), parte.IdPessoa},
                     {QStringLiteral("TP"), parte.TpPessoa},
                     {QStringLiteral("PRINC"), parte.Principal},
                     {QStringLiteral("LOG"), parte.DsLogradouro.left(100)},
                     {QStringLiteral("NUM"), parte.NrEndereco.left(10)},
                     {QStringLiteral("COMPL"), parte.Complemento.left(60)},
                     {QStringLiteral("BAIRRO"), parte.Bairro.left(60)},
                     {QStringLiteral("MUN"), parte.DsMunicipio.left(60)},
                     {QStringLiteral("UF"), parte.Uf.left(2)},
                     {QStringLiteral("CEP"), parte.Cep.left(9)}});
        if (nova)
            LancarDespesas(FCorrida.Conexao, FCorrida.Opcoes->Despesas, 1, FProcesso, parte.NomeRazao,
                           FCorrida.Opcoes->Usuario);
    }

private:
    const TCorrida &FCorrida;
    int FProcesso;
    QHash<int, int> FOrdem;   // person -> ID_PARTE
};

void FecharLote(const QString &conexao, int lote)
{
    ExecutarSQL(conexao,
                QStringLiteral("update ZEQ_LOTE set STATUS = 1, DT_ENCERRAMENTO = %1 where ID_LOTE = :L")
                    .arg(TDialeto::DaConexao(conexao).Agora()),
                {{QStringLiteral("L"), lote}});
}

// One group: its process, its debts, its parties and its expenses; the
// batch closed with the last group.
void PreAjuizarGrupo(TCorrida &corrida, const TGrupo &grupo, int indice, bool ultimo)
{
    const TValoresGrupo valores = ValoresDoGrupo(corrida.Conexao, grupo);
    if (valores.Valor > 0) {
        const int processo = InserirProcesso(corrida, grupo, indice, valores);
        LancarDespesas(corrida.Conexao, corrida.Opcoes->Despesas, 0, processo, QString(), corrida.Opcoes->Usuario);
        TPartesProcesso partes(corrida, processo);
        for (const TDividaGrupo &divida : valores.Dividas) {
            AjuizarDivida(corrida, divida, processo);
            for (const TPessoaParte &parte : (*corrida.Partes)(corrida.Conexao, divida.Divida, divida.Item))
                if (parte.Bloqueada == 0 && parte.Removida == 0)
                    partes.Gravar(parte);
        }
    }
    if (ultimo)
        FecharLote(corrida.Conexao, corrida.Lote);
}

} // namespace pre_ajuizamento

using namespace pre_ajuizamento;

void TOpcoesPreAjuizamento::LerParametros()
{
    TipoDevedor = ParametroValor(QStringLiteral("TIPODEV"), QStringLiteral("IPTU"), QStringLiteral("0")).toString().trimmed();
    NumerarCDANoLote =
        ParametroValor(QStringLiteral("NCDALOTE"), QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed()
        == QStringLiteral("S");
    Usuario = Info.Codigo_Usuario;
}

QString TPreAjuizamento::TextoDivisao(int grupos, int procuradores)
{
    if (grupos <= 0 || procuradores <= 0)
        return QString();
    return QStringLiteral("%1%2 processo(s) para cada procurador do(s) %3 selecionado(s)")
        .arg(grupos % procuradores != 0 ? QStringLiteral("~ ") : QString())
        .arg(grupos / procuradores)
        .arg(procuradores);
}

int TPreAjuizamento::ProcuradorDoProcesso(const TOpcoesPreAjuizamento &opcoes, int indice)
{
    if (!opcoes.Dividir || opcoes.Procuradores.isEmpty())
        return opcoes.Procurador;
    return opcoes.Procuradores.at(indice % opcoes.Procuradores.size());
}

void TPreAjuizamento::Validar(const TOpcoesPreAjuizamento &opcoes)
{
    if (!opcoes.Dividir && (!opcoes.ProcuradorInformado || opcoes.Procurador == 0))
        throw ERecusa(TituloLote, QStringLiteral("Valor inválido ou em branco para o campo Procurador"));
    if (opcoes.Dividir && TextoDivisao(opcoes.Grupos, int(opcoes.Procuradores.size())).isEmpty())
        throw ERecusa(TituloLote, QStringLiteral("Não há procurador selecionado para pré-ajuizar inscrições!"));
    for (const TDespesaPreAjuizamento &despesa : opcoes.Despesas) {
        const bool informado = despesa.TipoValor == QLatin1Char('A') || despesa.TipoValor == QLatin1Char('V');
        if (despesa.Despesa == 0 || (informado && despesa.Valor <= 0))
            throw ERecusa(QStringLiteral("Validar Despesas"),
                          QStringLiteral("É necessário preencher o valor de despesa judicial adicionada."));
    }
}

int TPreAjuizamento::ContarGrupos(int lote, const QString &conexao)
{
    return ValorUnicoSQL(conexao,
                         QStringLiteral("select count(distinct coalesce(ID_AGRUPA_CONTRIBUINTE, -1)) from "
                                        "ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"),
                         {{QStringLiteral("L"), lote}})
        .toInt();
}

TPreAjuizamento::TPreAjuizamento(const QString &conexao, int lote, IControleProgresso *progresso)
    : FConexao(conexao)
    , FLote(lote)
    , FExecucao(conexao, progresso)
{
    FExecucao.PararNaPrimeiraRecusa(true);
    FExecucao.ConfirmarACada(GruposPorConfirmacao);
    FExecucao.JuntarUnidadesDosItens(true);
}

TResultadoLote TPreAjuizamento::Executar(const TOpcoesPreAjuizamento &opcoes)
{
    const int enderecoParte =
        ParametroValor(QStringLiteral("UTMSENPE"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    TConsultaPartes::Preparar(FConexao);
    return Executar(opcoes, [enderecoParte](const QString &conexao, int divida, int item) {
        return TConsultaPartes::Ler(divida, item, 0, QDate(), enderecoParte, conexao);
    });
}

TResultadoLote TPreAjuizamento::Executar(const TOpcoesPreAjuizamento &opcoes, const TConsultaPartesDivida &partes)
{
    Validar(opcoes);
    const QString modo = ValorUnicoSQL(FConexao, QStringLiteral("select TIPO_EXECUCAO from ZEQ_LOTE where ID_LOTE = :L"),
                                       {{QStringLiteral("L"), FLote}})
                             .toString()
                             .trimmed();
    const QList<TGrupo> grupos = LerGrupos(FConexao, FLote);
    const TDialeto dialeto = TDialeto::DaConexao(FConexao);
    TCorrida corrida;
    corrida.Conexao = FConexao;
    corrida.Lote = FLote;
    corrida.Opcoes = &opcoes;
    corrida.Partes = &partes;
    corrida.Momento = ValorUnicoSQL(FConexao, dialeto.SelectSemTabela(dialeto.Agora()), {}).toDateTime();
    corrida.Ano = corrida.Momento.date().year();
    corrida.Eletronico = modo == QStringLiteral("2");

    // The year's protocols are reserved on a connection of the run's own,
    // whose transaction holds the year's lock until the run ends.
    const QString nomeTrava = QStringLiteral("KOLT_PREAJUIZAMENTO_PROTOCOLOS_%1").arg(FConexao);
    TConexaoThread trava(nomeTrava, FConexao);
    TTransacao reserva(nomeTrava);
    TGeradorProtocoloForum gerador(nomeTrava, int(grupos.size()), corrida.Ano);
    corrida.Gerador = &gerador;

    return FExecucao.Executar(
        int(grupos.size()), QStringLiteral("Pré-ajuizando inscrições"),
        [&grupos](int indice) { return QStringLiteral("Grupo %1").arg(indice + 1); },
        [&corrida, &grupos](int indice) {
            PreAjuizarGrupo(corrida, grupos.at(indice), indice, indice == grupos.size() - 1);
        });
}
