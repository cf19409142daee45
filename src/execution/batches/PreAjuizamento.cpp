#include "PreAjuizamento.h"

#include "Banco.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "GeradorProtocoloForum.h"
#include "Info.h"
#include "LoteExecucao.h"
#include "ListaChaves.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "TravaNomeada.h"
#include "TravasDaTransacao.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <utility>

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

// Debts of a group read by one statement; a larger group in slices.
constexpr int DividasPorLeitura = 8;

// The run's statements, prepared once on its connection.
struct TSentencas
{
    explicit TSentencas(const QString &conexao);

    // The values of n items (1 .. DividasPorLeitura), bound :I0 .. :In-1.
    TConsulta &Valores(int n);

    QString Conexao;
    TConsulta Processo;
    TConsulta Divida;
    TConsulta Memoria;
    TConsulta NovaParte;
    TConsulta Parte;
    TConsulta Despesa;
    TConsulta Removida;

private:
    std::array<std::unique_ptr<TConsulta>, DividasPorLeitura> FValores;
};

TSentencas::TSentencas(const QString &conexao)
    : Conexao(conexao)
    , Processo(conexao)
    , Divida(conexao)
    , Memoria(conexao)
    , NovaParte(conexao)
    , Parte(conexao)
    , Despesa(conexao)
    , Removida(conexao)
{
    Processo.Preparar(QStringLiteral(
        "insert into KOLT_EXECUCAO (ID_EXECUCAO, ID_PROCURADOR, FORMA_INSCRICAO, PT_FORUM, PT_FORUM_ANO, ID_LOTE, "
        "DT_ENVIO_FORUM, VL_AJUIZADO, VL_AJUIZADO_MULTA, VL_AJUIZADO_JUROS, VL_AJUIZADO_CORRECAO, "
        "DT_ATUALIZACAO_CALCULO, SEQUENCIA, SEQUENCIA_ANO, STATUS, GARE_PAGO, HONORARIO_PAGO, ID_MESTRE, "
        "PR_SUBEXECUCAO, LC_AJUIZAMENTO, ELETRONICO) values (:E, :PROC, 'A', :PT, :ANO, :LOTE, :MOMENTO, :VALOR, "
        ":MULTA, :JUROS, :CORRECAO, :MOMENTO, :SEQ, :SEQANO, 2, 'N', 'N', :E, 0, :LOCAL, :ELETRONICO)"));
    Divida.Preparar(QStringLiteral("update KOLT_LDIVIDA set D053 = :MOMENTO, D016 = 'P', D067 = :DEVEDOR, D068 = D009, "
                                   "D052 = D038, D049 = D034, D050 = D035, D051 = D036, ID_EXECUCAO = :E where D000 = :D and D016 = 'N'"));
    Memoria.Preparar(QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, CONTEUDO_MODIFICADO, "
                                    "VALOR_ATUAL) values (:D, 'D016', :MOMENTO, :U, 'N', 'P')"));
    NovaParte.Preparar(QStringLiteral(
        "insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PARTE, ID_PESSOA, TP_PESSOA, END_PRINCIPAL, DS_LOGRADOURO, "
        "NR_ENDERECO, COMPLEMENTO, BAIRRO, DS_MUNICIPIO, UF, CEP) values (:E, :PARTE, :P, :TP, :PRINC, :LOG, :NUM, "
        ":COMPL, :BAIRRO, :MUN, :UF, :CEP)"));
    Parte.Preparar(QStringLiteral(
        "update KOLT_PARTES_PROCESSO set TP_PESSOA = :TP, END_PRINCIPAL = :PRINC, DS_LOGRADOURO = :LOG, NR_ENDERECO = "
        ":NUM, COMPLEMENTO = :COMPL, BAIRRO = :BAIRRO, DS_MUNICIPIO = :MUN, UF = :UF, CEP = :CEP where ID_EXECUCAO = "
        ":E and ID_PESSOA = :P and ID_PARTE = :PARTE"));
    Despesa.Preparar(QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, "
                                    "ID_MOTIVO_TRAMITACAO, ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, "
                                    "FRACAO_PAGA) values (:ID, :E, :M, :U, %1, :V, :C, :O, 0)")
                         .arg(TDialeto::DaConexao(conexao).Agora()));
    Removida.Preparar(QStringLiteral("select coalesce(REMOVIDA, 0) from ZEQ_CRITICA_PESSOA where ID_LOTE_ITENS = :I "
                                     "and ID_PESSOA = :P"));
}

TConsulta &TSentencas::Valores(int n)
{
    std::unique_ptr<TConsulta> &consulta = FValores.at(n - 1);
    if (!consulta) {
        consulta = std::make_unique<TConsulta>(Conexao);
        consulta->Preparar(QStringLiteral(
            "select I.ID_LOTE_ITENS, L.D000, L.D016, coalesce(L.D038, 0), L.D011, L.D001, L.D019, L.D058, "
            "coalesce(sum(coalesce(T.VALOR_IMPOSTO, 0) + coalesce(T.VALOR_TAXA, 0) + coalesce(T.SALDO_ADITADO, 0) + "
            "coalesce(T.SALDO_IMPOSTO, 0) + coalesce(T.SALDO_TAXA, 0) + coalesce(T.MULTA, 0) + coalesce(T.JUROS, 0) + "
            "coalesce(T.CORRECAO, 0) - coalesce(T.DESCONTO, 0)), 0), coalesce(sum(T.MULTA), 0), "
            "coalesce(sum(T.JUROS), 0), coalesce(sum(T.CORRECAO), 0) from ZEQ_LOTE_INSCRICOES I "
            "join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) "
            "left join KOLT_DETALHE T on (T.REF_LDIVIDA = L.D000 and T.STATUS = 0) "
            "where %1 "
            "group by I.ID_LOTE_ITENS, L.D000, L.D016, L.D038, L.D011, L.D001, L.D019, L.D058 "
            "order by I.ID_LOTE_ITENS")
                               .arg(CondicaoFatia(QStringLiteral("I.ID_LOTE_ITENS"), n)));
    }
    return *consulta;
}

// The debts of the group still to be filed ("N") and the group's values,
// the debts' details summed; the group's items in slices, each slice's
// rows read to the end before the next statement.
TValoresGrupo ValoresDoGrupo(TSentencas &sentencas, const TGrupo &grupo)
{
    TValoresGrupo valores;
    for (qsizetype inicio = 0; inicio < grupo.size(); inicio += DividasPorLeitura) {
        const int n = int(qMin<qsizetype>(DividasPorLeitura, grupo.size() - inicio));
        TConsulta &consulta = sentencas.Valores(n);
        QList<int> itens;
        for (int i = 0; i < n; ++i)
            itens.append(grupo.at(inicio + i).Item);
        VincularFatia(consulta, itens, n);
        consulta.Executar();
        QList<QVariantList> linhas;
        while (consulta.Proximo()) {
            QVariantList linha;
            for (int coluna = 0; coluna < 12; ++coluna)
                linha.append(consulta.Valor(coluna));
            linhas.append(linha);
        }
        for (const QVariantList &linha : std::as_const(linhas)) {
            if (linha.at(2).toString() != QStringLiteral("N"))
                continue;
            const double fracao = linha.at(3).toDouble();
            valores.Dividas.append({linha.at(0).toInt(), linha.at(1).toInt(), linha.at(4).toInt(),
                                    linha.at(5).toString().trimmed(), linha.at(6).toString(), linha.at(7)});
            const double total = linha.at(8).toDouble();
            valores.Valor += total - fracao * total;
            valores.Multa = RoundDec(valores.Multa + (1 - fracao) * linha.at(9).toDouble(), 2);
            valores.Juros = RoundDec(valores.Juros + (1 - fracao) * linha.at(10).toDouble(), 2);
            valores.Correcao = RoundDec(valores.Correcao + (1 - fracao) * linha.at(11).toDouble(), 2);
        }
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

// The numbers of a column drawn under its lock (ProximoNumeroMacroTravado):
// the first of a transaction read from the table, the next ones counted on
// from it while the transaction holds the column's lock, for no one else
// draws from the column meanwhile and nothing else of the run's units
// writes it. A failing group forgets the count (its rows are undone).
class TNumeracao
{
public:
    TNumeracao(const QString &conexao, const QString &tabela, const QString &campo, const QString &filtro = QString())
        : FConexao(conexao)
        , FTabela(tabela)
        , FCampo(campo)
        , FFiltro(filtro)
        , FTrava(TravaDaNumeracao(tabela, campo))
    {
    }

    int Proximo()
    {
        if (FUltimo > 0 && TravaNaTransacao(FConexao, FTrava))
            return ++FUltimo;
        FUltimo = ProximoNumeroMacroTravado(FConexao, FTabela, FCampo, FFiltro);
        return FUltimo;
    }

    void Esquecer() { FUltimo = 0; }

private:
    QString FConexao, FTabela, FCampo, FFiltro, FTrava;
    int FUltimo = 0;
};

// The run's state shared by its groups.
struct TCorrida
{
    QString Conexao;
    int Lote = 0;
    const TOpcoesPreAjuizamento *Opcoes = nullptr;
    // The parties given by the caller; null: the party query's.
    const TConsultaPartesDivida *Partes = nullptr;
    int EnderecoParte = 0;   // UTMSENPE, for the party query
    TSentencas *Sentencas = nullptr;
    TGeradorProtocoloForum *Gerador = nullptr;
    // ID_EXECUCAO, SEQUENCIA of the year, ID_TRAMITACAO.
    TNumeracao *NumeroProcesso = nullptr;
    TNumeracao *NumeroSequencia = nullptr;
    TNumeracao *NumeroDespesa = nullptr;
    QDateTime Momento;
    int Ano = 0;
    bool Eletronico = false;
    int Processos = 0;   // processes made so far, for the attorneys' turn
    // The protocol and the turn each group took, by its position: a group
    // undone with its chunk and run again keeps them.
    QHash<int, std::pair<int, int>> Numeros;
    // The party query's rows of the group under way by the debts' module
    // and inscription (see PartesDaDivida).
    QHash<QString, QList<TPessoaParte>> PartesDoGrupo;

    std::pair<int, int> NumerosDoGrupo(int indice)
    {
        auto achado = Numeros.constFind(indice);
        if (achado != Numeros.cend())
            return *achado;
        const std::pair<int, int> numeros{Gerador->PegarProtocolo(), Processos++};
        Numeros.insert(indice, numeros);
        return numeros;
    }

    QList<TPessoaParte> PartesDaDivida(const TDividaGrupo &divida);
};

// The party query gives the same persons for every debt of one module and
// inscription, but for the traffic-fine and public-price debts, whose
// debtor or carnê names them; only whether the clerk removed a person
// depends on the batch item. Within a group it runs once per inscription
// and the other items read their removals alone.
QList<TPessoaParte> TCorrida::PartesDaDivida(const TDividaGrupo &divida)
{
    if (Partes)
        return (*Partes)(Conexao, divida.Divida, divida.Item);
    const bool daDivida = divida.Modulo == QStringLiteral("WEXL") || divida.Modulo == QStringLiteral("ZOC");
    const QString chave = divida.Modulo + QLatin1Char('|') + divida.Inscricao.trimmed();
    if (!daDivida) {
        auto achado = PartesDoGrupo.constFind(chave);
        if (achado != PartesDoGrupo.cend()) {
            QList<TPessoaParte> partes = *achado;
            TConsulta &removida = Sentencas->Removida;
            for (TPessoaParte &parte : partes) {
                removida.Vincular(QStringLiteral("I"), divida.Item);
                removida.Vincular(QStringLiteral("P"), parte.IdPessoa);
                parte.Removida = removida.ValorUnico().toInt();
            }
            return partes;
        }
    }
    const QList<TPessoaParte> partes = TConsultaPartes::Ler(divida.Divida, divida.Item, 0, QDate(), EnderecoParte, Conexao);
    if (!daDivida)
        PartesDoGrupo.insert(chave, partes);
    return partes;
}

// Launches the expenses of kind tipo on the process; per party with the
// person's name in the note. Each key is drawn in the unit; a failing
// insert fails the group.
void LancarDespesas(TCorrida &corrida, int tipo, int processo, const QString &pessoa)
{
    for (const TDespesaPreAjuizamento &despesa : corrida.Opcoes->Despesas) {
        if (despesa.TipoDespesa != tipo)
            continue;
        TConsulta &insert = corrida.Sentencas->Despesa;
        insert.Vincular(QStringLiteral("ID"), corrida.NumeroDespesa->Proximo());
        insert.Vincular(QStringLiteral("E"), processo);
        insert.Vincular(QStringLiteral("M"), despesa.Despesa);
        insert.Vincular(QStringLiteral("U"), corrida.Opcoes->Usuario);
        insert.Vincular(QStringLiteral("V"), despesa.Valor);
        insert.Vincular(QStringLiteral("C"), QStringLiteral("Despesa lançada ao pré-ajuizar execução"));
        insert.Vincular(QStringLiteral("O"), tipo == 1 ? QVariant(QStringLiteral("Despesa relativa á parte ") + pessoa)
                                                       : QVariant(QMetaType(QMetaType::QString)));
        insert.Executar();
    }
}

// The process's administrative number and its year.
std::pair<int, int> SequenciaDoProcesso(TCorrida &corrida, const TGrupo &grupo)
{
    if (corrida.Opcoes->NumerarCDANoLote) {
        const TItem &primeiro = grupo.first();
        return {primeiro.Sequencia, primeiro.SequenciaAno > 0 ? primeiro.SequenciaAno : corrida.Ano};
    }
    TravarNome(corrida.Conexao, QStringLiteral("KOLT_EXECUCAO.SEQUENCIA"));
    return {corrida.NumeroSequencia->Proximo(), corrida.Ano};
}

int InserirProcesso(TCorrida &corrida, const TGrupo &grupo, int indice, const TValoresGrupo &valores)
{
    const auto [protocolo, vez] = corrida.NumerosDoGrupo(indice);
    const int processo = corrida.NumeroProcesso->Proximo();
    const auto [sequencia, anoSequencia] = SequenciaDoProcesso(corrida, grupo);
    TConsulta &insert = corrida.Sentencas->Processo;
    insert.Vincular(QStringLiteral("E"), processo);
    insert.Vincular(QStringLiteral("PROC"), TPreAjuizamento::ProcuradorDoProcesso(*corrida.Opcoes, vez));
    insert.Vincular(QStringLiteral("PT"), protocolo);
    insert.Vincular(QStringLiteral("ANO"), corrida.Ano);
    insert.Vincular(QStringLiteral("LOTE"), corrida.Lote);
    insert.Vincular(QStringLiteral("MOMENTO"), corrida.Momento);
    insert.Vincular(QStringLiteral("VALOR"), valores.Valor);
    insert.Vincular(QStringLiteral("MULTA"), valores.Multa);
    insert.Vincular(QStringLiteral("JUROS"), valores.Juros);
    insert.Vincular(QStringLiteral("CORRECAO"), valores.Correcao);
    insert.Vincular(QStringLiteral("SEQ"), sequencia);
    insert.Vincular(QStringLiteral("SEQANO"), anoSequencia);
    insert.Vincular(QStringLiteral("LOCAL"), corrida.Opcoes->Local);
    insert.Vincular(QStringLiteral("ELETRONICO"), corrida.Eletronico ? 1 : 0);
    insert.Executar();
    return processo;
}

// The debt linked to the process with its filing values frozen, and its
// change-memory row.
void AjuizarDivida(const TCorrida &corrida, const TDividaGrupo &divida, int processo)
{
    TConsulta &update = corrida.Sentencas->Divida;
    update.Vincular(QStringLiteral("MOMENTO"), corrida.Momento);
    update.Vincular(QStringLiteral("DEVEDOR"), DevedorDoProcesso(corrida.Conexao, divida, corrida.Opcoes->TipoDevedor));
    update.Vincular(QStringLiteral("E"), processo);
    update.Vincular(QStringLiteral("D"), divida.Divida);
    update.Executar();
    // Read as not filed in this unit: one filed meanwhile by another
    // workstation refuses the group, which is undone.
    if (update.LinhasAfetadas() != 1)
        throw EKoltErro(QStringLiteral("A dívida %1 foi ajuizada por outro usuário durante o pré-ajuizamento.")
                            .arg(divida.Divida));
    TConsulta &memoria = corrida.Sentencas->Memoria;
    memoria.Vincular(QStringLiteral("D"), divida.Divida);
    memoria.Vincular(QStringLiteral("MOMENTO"), corrida.Momento);
    memoria.Vincular(QStringLiteral("U"), corrida.Opcoes->Usuario);
    memoria.Executar();
}

// The parties of the process: a person once, his address as the last debt
// that named him gave it, charged once per per-party expense.
class TPartesProcesso
{
public:
    TPartesProcesso(TCorrida &corrida, int processo) : FCorrida(corrida), FProcesso(processo) {}

    void Gravar(const TPessoaParte &parte)
    {
        const auto gravada = FGravadas.constFind(parte.IdPessoa);
        const bool nova = gravada == FGravadas.cend();
        // The row holds this already: a person named by every debt of the
        // group alike.
        if (!nova && MesmosDados(*gravada, parte))
            return;
        if (nova)
            FOrdem.insert(parte.IdPessoa, int(FOrdem.size()) + 1);
        FGravadas.insert(parte.IdPessoa, parte);
        TConsulta &sentenca = nova ? FCorrida.Sentencas->NovaParte : FCorrida.Sentencas->Parte;
        sentenca.Vincular(QStringLiteral("E"), FProcesso);
        sentenca.Vincular(QStringLiteral("PARTE"), FOrdem.value(parte.IdPessoa));
        sentenca.Vincular(QStringLiteral("P"), parte.IdPessoa);
        sentenca.Vincular(QStringLiteral("TP"), parte.TpPessoa);
        sentenca.Vincular(QStringLiteral("PRINC"), parte.Principal);
        sentenca.Vincular(QStringLiteral("LOG"), parte.DsLogradouro.left(100));
        sentenca.Vincular(QStringLiteral("NUM"), parte.NrEndereco.left(10));
        sentenca.Vincular(QStringLiteral("COMPL"), parte.Complemento.left(60));
        sentenca.Vincular(QStringLiteral("BAIRRO"), parte.Bairro.left(60));
        sentenca.Vincular(QStringLiteral("MUN"), parte.DsMunicipio.left(60));
        sentenca.Vincular(QStringLiteral("UF"), parte.Uf.left(2));
        sentenca.Vincular(QStringLiteral("CEP"), parte.Cep.left(9));
        sentenca.Executar();
        if (nova)
            LancarDespesas(FCorrida, 1, FProcesso, parte.NomeRazao);
    }

private:
    // The columns the party's row takes from the person.
    static bool MesmosDados(const TPessoaParte &a, const TPessoaParte &b)
    {
        return a.TpPessoa == b.TpPessoa && a.Principal == b.Principal && a.DsLogradouro == b.DsLogradouro
               && a.NrEndereco == b.NrEndereco && a.Complemento == b.Complemento && a.Bairro == b.Bairro
               && a.DsMunicipio == b.DsMunicipio && a.Uf == b.Uf && a.Cep == b.Cep;
    }

    TCorrida &FCorrida;
    int FProcesso;
    QHash<int, int> FOrdem;                 // person -> ID_PARTE
    QHash<int, TPessoaParte> FGravadas;     // person -> what his row holds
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
void PreAjuizarGrupoNaUnidade(TCorrida &corrida, const TGrupo &grupo, int indice, bool ultimo)
{
    corrida.PartesDoGrupo.clear();
    const TValoresGrupo valores = ValoresDoGrupo(*corrida.Sentencas, grupo);
    if (valores.Valor > 0) {
        const int processo = InserirProcesso(corrida, grupo, indice, valores);
        LancarDespesas(corrida, 0, processo, QString());
        TPartesProcesso partes(corrida, processo);
        for (const TDividaGrupo &divida : valores.Dividas) {
            AjuizarDivida(corrida, divida, processo);
            for (const TPessoaParte &parte : corrida.PartesDaDivida(divida))
                if (parte.Bloqueada == 0 && parte.Removida == 0)
                    partes.Gravar(parte);
        }
    }
    if (ultimo)
        FecharLote(corrida.Conexao, corrida.Lote);
}

// A failing group is undone: the numbers counted on from its rows are
// read again.
void PreAjuizarGrupo(TCorrida &corrida, const TGrupo &grupo, int indice, bool ultimo)
{
    try {
        PreAjuizarGrupoNaUnidade(corrida, grupo, indice, ultimo);
    } catch (...) {
        corrida.NumeroProcesso->Esquecer();
        corrida.NumeroSequencia->Esquecer();
        corrida.NumeroDespesa->Esquecer();
        throw;
    }
}

} // namespace pre_ajuizamento

using namespace pre_ajuizamento;

void TOpcoesPreAjuizamento::LerParametros()
{
    TipoDevedor = TParametrosDividas::Ler().TipoDevedor;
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
    const int enderecoParte = TParametrosLoteExecucao::Ler().EnderecoParte;
    TConsultaPartes::Preparar(FConexao);
    return Correr(opcoes, nullptr, enderecoParte);
}

TResultadoLote TPreAjuizamento::Executar(const TOpcoesPreAjuizamento &opcoes, const TConsultaPartesDivida &partes)
{
    return Correr(opcoes, &partes, 0);
}

TResultadoLote TPreAjuizamento::Correr(const TOpcoesPreAjuizamento &opcoes, const TConsultaPartesDivida *partes,
                                       int enderecoParte)
{
    Validar(opcoes);
    const QString modo = ValorUnicoSQL(FConexao, QStringLiteral("select TIPO_EXECUCAO from ZEQ_LOTE where ID_LOTE = :L"),
                                       {{QStringLiteral("L"), FLote}})
                             .toString()
                             .trimmed();
    const QList<TGrupo> grupos = LerGrupos(FConexao, FLote);
    const TDialeto dialeto = TDialeto::DaConexao(FConexao);
    TSentencas sentencas(FConexao);
    TCorrida corrida;
    corrida.Conexao = FConexao;
    corrida.Lote = FLote;
    corrida.Opcoes = &opcoes;
    corrida.Partes = partes;
    corrida.EnderecoParte = enderecoParte;
    corrida.Sentencas = &sentencas;
    corrida.Momento = ValorUnicoSQL(FConexao, dialeto.SelectSemTabela(dialeto.Agora()), {}).toDateTime();
    corrida.Ano = corrida.Momento.date().year();
    corrida.Eletronico = modo == QStringLiteral("2");
    TNumeracao numeroProcesso(FConexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
    TNumeracao numeroSequencia(FConexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("SEQUENCIA"),
                               QStringLiteral("SEQUENCIA_ANO = %1").arg(corrida.Ano));
    TNumeracao numeroDespesa(FConexao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO"));
    corrida.NumeroProcesso = &numeroProcesso;
    corrida.NumeroSequencia = &numeroSequencia;
    corrida.NumeroDespesa = &numeroDespesa;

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
