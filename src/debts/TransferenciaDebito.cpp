/*
 * Moves a debt, or the debts of one execution, to a new debtor and records the change. The new
 * debtor is built by DevedorDaInscricao or DevedorDaPessoa and can be put to the user through
 * TextoConfirmacao. Transferir then checks the person again, locks the rows, reads the current
 * debtor, records the occurrence and the change memory, and updates the rows. FExecucao above zero
 * switches the reads, the occurrence key and the update from one debt to the execution.
 * ConsultarTransferencias reads the D011 changes back from the memory.
 */
#include "TransferenciaDebito.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "RegrasAcoesDivida.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

#include <QHash>
#include <QVariant>

namespace transf_debito {

const QString Aviso = QStringLiteral("Aviso");
const QString ContribuinteInvalido = QStringLiteral("Contribuinte inválido!\rFavor informar um contribuinte.");
constexpr int MotivoDivida = 123;
constexpr int MotivoExecucao = 134;

QString NomePessoa(int pessoa)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :P"),
                         {{QStringLiteral("P"), pessoa}})
        .toString()
        .trimmed();
}

// Zero and negative ids, such as the -1 of an unknown debtor, are answered without a query.
bool ExistePessoa(int pessoa)
{
    return pessoa > 0
           && !ValorNulo(ValorUnicoSQL(AliasPadrao,
                                       QStringLiteral("select ID_PESSOA from ROJ_PESSOA where ID_PESSOA = :P"),
                                       {{QStringLiteral("P"), pessoa}}));
}

// A debt row as it stands under the lock.
struct TLinhaDivida
{
    int Divida = 0;
    QString Inscricao;   // D019
    QString Devedor;     // D011 as text; empty when null
};

// Null becomes empty text and padding is removed, so Transferir can compare stored and new values
// without recording a change that is just spaces.
QString TextoValor(const QVariant &valor)
{
    return ValorNulo(valor) ? QString() : valor.toString().trimmed();
}

} // namespace transf_debito

using namespace transf_debito;

void TTransferenciaDebito::ConferirDivida(const TDividaAcao &divida, bool transferirEmExecucao)
{
    if (divida.Status != 0)
        throw ERecusa(Titulo, QStringLiteral("A Dívida Não Pode ser Transferida com o Status de ")
                                  + TCadastroDividas::TextoStatus(divida.Status));
    if (TdmAcoesDivida::EmProtesto(divida))
        throw ERecusa(Titulo, QStringLiteral("A dívida não pode ser tranferida por estar aguardando protesto!"));
    // With transferirEmExecucao any state but P passes; without it nothing but N does. A debt in a
    // third state can thus be moved with the flag and is refused without it.
    const bool permitida = transferirEmExecucao ? divida.Ajuizamento != u"P" : divida.Ajuizamento == u"N";
    if (!permitida)
        throw ERecusa(Titulo, QStringLiteral("Dívida não pode ser Transferida, com os Status") + QStringLiteral("Em Ajuizamento")
                                  + QStringLiteral(" e ") + QStringLiteral("Em Execução"));
}

// An execution wins over a debt: with execucao 7 and divida 30, FDivida becomes 0. The module is
// trimmed and put in upper case because later comparisons use literals such as ZOC and PONF, so
// "iptu" is taken as IPTU.
TTransferenciaDebito::TTransferenciaDebito(const QString &modulo, const QString &inscricao, int divida, int execucao)
    : FModulo(modulo.trimmed().toUpper())
    , FInscricao(inscricao.trimmed())
    , FDivida(execucao > 0 ? 0 : divida)
    , FExecucao(execucao)
{
}

bool TTransferenciaDebito::PermiteInscricao() const
{
    return FModulo == u"PONF" || FModulo == u"IPTU" || FModulo == u"BLQ";
}

// For an execution, answers with the lowest numbered debt whose D058 is 0. Transferir stores the
// transfer type there, so a debt moved to another taxpayer (1) is skipped while one moved to
// another inscription (0) still counts. The left join keeps a debt whose person is missing, which
// then comes back under the NaoInformado name.
TInfoDevedor TTransferenciaDebito::LerDevedor() const
{
    const QString onde = FExecucao > 0 ? QStringLiteral("d.ID_EXECUCAO = :CHAVE and d.D058 = 0")
                                       : QStringLiteral("d.D000 = :CHAVE");
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select d.D019, d.D011, p.NOME_RAZAO, d.D000 from KOLT_LDIVIDA d "
                              "left join ROJ_PESSOA p on p.ID_PESSOA = d.D011 where %1 order by d.D000%2")
                   .arg(onde, TDialeto::DaConexao(AliasPadrao).LimitaLinhas(1)));
    c.Vincular(QStringLiteral("CHAVE"), FExecucao > 0 ? FExecucao : FDivida);
    c.Executar();
    TInfoDevedor devedor;
    devedor.Nome = NaoInformado;
    if (!c.Proximo())
        return devedor;
    devedor.InscricaoOrigem = TextoValor(c.Valor(0));
    devedor.InscricaoDivida = TextoValor(c.Valor(3));
    devedor.IDPessoa = ValorNulo(c.Valor(1)) ? -1 : c.Valor(1).toInt();
    if (!ValorNulo(c.Valor(2)))
        devedor.Nome = c.Valor(2).toString().trimmed();
    return devedor;
}

TInfoDevedor TTransferenciaDebito::DevedorAtual() const
{
    return LerDevedor();
}

TInfoDevedor TTransferenciaDebito::DevedorDaInscricao(const QString &texto) const
{
    const QString inscricao = texto.trimmed();
    if (!PermiteInscricao())
        throw ERecusa(Aviso, QStringLiteral("O módulo %1 não permite transferência para outra inscrição.").arg(FModulo));
    // PermiteInscricao has let through three modules, so anything but PONF is IPTU or BLQ here.
    const bool imovel = FModulo != u"PONF";
    const QVariant existe =
        ValorUnicoSQL(AliasPadrao,
                      imovel ? QStringLiteral("select count(*) from DRYX_IMOVEIS where I000 = :INSC")
                             : QStringLiteral("select count(*) from DRYX_MOBILIARIO where M000 = :INSC"),
                      {{QStringLiteral("INSC"), inscricao}});
    if (inscricao.isEmpty() || existe.toInt() == 0)
        throw ERecusa(Aviso, QStringLiteral("Inscrição inválida!\rA inscrição %1 não foi econtrada no cadastro do módulo %2.")
                                 .arg(inscricao, FModulo));

    TInfoDevedor novo;
    novo.InscricaoOrigem = inscricao;
    // The parameter is not read for PONF, since the first operand already decides. When it
    // applies, the buyer in I011 must exist as a person; otherwise control reaches the refusal at
    // the end.
    const bool compromissario = imovel && TParametrosDividas::Ler().CompromissarioPrimeiro();
    if (compromissario) {
        const QVariant comprador = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select max(I011) from DRYX_IMOVEIS where I000 = :INSC"),
            {{QStringLiteral("INSC"), inscricao}});
        const int pessoa = TextoValor(comprador).toInt();
        if (pessoa > 0 && ExistePessoa(pessoa)) {
            novo.IDPessoa = pessoa;
            novo.Nome = NomePessoa(pessoa);
            return novo;
        }
    } else {
        // The dictionary names the module's main table, its person column and its identifying
        // column. The inner join gives no row for an inscription whose person is not in
        // ROJ_PESSOA, which leads to the refusal below.
        const TDicInfo dic = DicCamposLink(FModulo);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select p.ID_PESSOA, p.NOME_RAZAO from %1 t join ROJ_PESSOA p on p.ID_PESSOA = t.%2 "
                                  "where t.%3 = :INSC")
                       .arg(NomeSQL(dic.Tabela_Principal), NomeSQL(dic.Pessoa), NomeSQL(dic.Campo_Ident)));
        c.Vincular(QStringLiteral("INSC"), inscricao);
        c.Executar();
        if (c.Proximo()) {
            novo.IDPessoa = c.Valor(0).toInt();
            novo.Nome = c.Valor(1).toString().trimmed();
            return novo;
        }
    }
    // No person answers for the inscription: an unknown debtor is never written.
    throw ERecusa(Aviso, ContribuinteInvalido);
}

TInfoDevedor TTransferenciaDebito::DevedorDaPessoa(int pessoa) const
{
    if (!ExistePessoa(pessoa))
        throw ERecusa(Aviso, ContribuinteInvalido);
    TInfoDevedor novo;
    novo.IDPessoa = pessoa;
    novo.Nome = NomePessoa(pessoa);
    novo.InscricaoOrigem = FModulo == u"ZOC" ? QString::number(pessoa) : FInscricao;
    return novo;
}

QString TTransferenciaDebito::TextoConfirmacao(TTipoTransferencia tipo, const TInfoDevedor &atual,
                                               const TInfoDevedor &novo) const
{
    const bool inscricao = tipo == TTipoTransferencia::Inscricao;
    return QStringLiteral("Confirma a transferência de débito ")
           + (inscricao ? QStringLiteral("da inscrição ") + atual.InscricaoOrigem
                        : QStringLiteral("do contribuinte ") + atual.Nome)
           + QStringLiteral(" para ") + (inscricao ? novo.InscricaoOrigem : novo.Nome) + QStringLiteral("?");
}

QStringList TTransferenciaDebito::TextoOcorrencia(TTipoTransferencia tipo, const TInfoDevedor &atual,
                                                  const TInfoDevedor &novo) const
{
    // A taxpayer transfer leaves D019 alone except for ZOC, so the text then shows the old
    // inscription, whatever novo carries. This must agree with mudaInscricao in Transferir, or the
    // occurrence would state an inscription that the rows do not have.
    QString inscricaoAtual = novo.InscricaoOrigem;
    if (tipo == TTipoTransferencia::Contribuinte)
        inscricaoAtual = FModulo == u"ZOC" ? QString::number(novo.IDPessoa) : atual.InscricaoOrigem;
    return {QStringLiteral("TRANSFERÊNCIA DE DIVIDA:"),
            QStringLiteral("INSCRIÇÃO ANTERIOR: ") + atual.InscricaoOrigem,
            QStringLiteral("CODIGO DEVEDOR ANTERIOR: ") + QString::number(atual.IDPessoa),
            QStringLiteral("NOME DEVEDOR ANTERIOR: ") + atual.Nome,
            QStringLiteral("------------------------------------"),
            QStringLiteral("INSCRIÇÃO ATUAL: ") + inscricaoAtual,
            QStringLiteral("CODIGO DEVEDOR ATUAL: ") + QString::number(novo.IDPessoa),
            QStringLiteral("NOME DEVEDOR ATUAL: ") + novo.Nome};
}

bool TTransferenciaDebito::Transferir(TTipoTransferencia tipo, const TInfoDevedor &novo)
{
    ExigirAcaoDivida(TAcaoDivida::Transferir);
    // Checked here because novo comes from the caller and may still hold the default id of -1.
    if (novo.IDPessoa <= 0 || !ExistePessoa(novo.IDPessoa))
        throw ERecusa(Aviso, ContribuinteInvalido);
    const bool inscricao = tipo == TTipoTransferencia::Inscricao;
    if (inscricao && novo.InscricaoOrigem.trimmed().isEmpty())
        throw ERecusa(Aviso, QStringLiteral("Inscrição inválida!"));

    TTransacao transacao(AliasPadrao);
    // The rows first, then what the change depends on, read under the lock.
    const QList<int> chaves =
        FExecucao > 0 ? InteirosSQL(AliasPadrao,
                                    QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :E order by D000"),
                                    {{QStringLiteral("E"), FExecucao}})
                      : QList<int>{FDivida};
    QList<TLinhaDivida> linhas;
    // The keys of an execution come ordered by D000, so two transfers of it running at once take
    // the locks in the same sequence and do not block each other crosswise. A row that cannot be
    // found ends the transfer.
    for (int chave : chaves) {
        const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                                              {QStringLiteral("D019"), QStringLiteral("D011")},
                                                              {{QStringLiteral("D000"), chave}});
        if (!linha)
            throw ERecusa(Titulo, QStringLiteral("A dívida %1 não foi encontrada.").arg(chave));
        linhas.append({chave, TextoValor(linha->at(0)), TextoValor(linha->at(1))});
    }
    // For an execution this describes one debt, the one LerDevedor picks, and the occurrence
    // quotes it. The previous values of the other debts are kept in linhas, which feeds the change
    // memory row by row.
    const TInfoDevedor atual = LerDevedor();

    const QString texto = TextoOcorrencia(tipo, atual, novo).join(QStringLiteral("\r\n"));
    // Comes before the memory and the update, so a false answer leaves with the debt rows locked
    // but unchanged. Key and reason go together: the execution with MotivoExecucao, the debt with
    // MotivoDivida.
    if (!GravarProcesso(QStringLiteral("KOLT"), FExecucao > 0 ? FExecucao : FDivida,
                        FExecucao > 0 ? MotivoExecucao : MotivoDivida, QStringLiteral("PROCESSO"), texto))
        return false;

    // D019 changes for an inscription, and for a ZOC taxpayer (its id).
    const bool mudaInscricao = inscricao || FModulo == u"ZOC";
    // For a taxpayer transfer outside ZOC this holds the person's id but goes unused, as
    // mudaInscricao is false.
    const QString novaInscricao = inscricao ? novo.InscricaoOrigem.trimmed() : QString::number(novo.IDPessoa);
    const QString novoDevedor = QString::number(novo.IDPessoa);
    // One instant for the whole transfer, so its entries share a date and ConsultarTransferencias
    // falls back to ordering them by debt.
    const QDateTime momento = ServerNow();
    // An entry is written where a value differs: moving debts of persons 45 and 60 to person 60
    // records D011 for the first, from 45 to 60, and nothing for the second.
    for (const TLinhaDivida &linha : linhas) {
        if (mudaInscricao && linha.Inscricao != novaInscricao)
            TF_Mem::AdicionarMemoria(TCadastroDividas::TabelaMemoria, linha.Divida, QString(), novaInscricao,
                                     linha.Inscricao, QStringLiteral("D019"), momento);
        if (linha.Devedor != novoDevedor)
            TF_Mem::AdicionarMemoria(TCadastroDividas::TabelaMemoria, linha.Divida, QString(), novoDevedor,
                                     linha.Devedor, QStringLiteral("D011"), momento);
    }
    const QString onde = FExecucao > 0 ? QStringLiteral("ID_EXECUCAO = :CHAVE") : QStringLiteral("D000 = :CHAVE");
    // D058 stores the number of the enum value and LerDevedor filters on it, so renumbering
    // TTipoTransferencia would change the meaning of rows already written.
    TValoresSQL valores{{QStringLiteral("TIPO"), int(tipo)},
                        {QStringLiteral("DEVEDOR"), novo.IDPessoa},
                        {QStringLiteral("CHAVE"), FExecucao > 0 ? FExecucao : FDivida}};
    if (mudaInscricao) {
        // Bound just for the statement that has the placeholder; the other one leaves D019 out, so
        // the inscription stays.
        valores.append({QStringLiteral("INSC"), novaInscricao});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D058 = :TIPO, D011 = :DEVEDOR, D019 = :INSC where ") + onde,
                    valores);
    } else {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D058 = :TIPO, D011 = :DEVEDOR where ") + onde,
                    valores);
    }
    transacao.Confirmar();
    return true;
}

// Both subselects use the same :CHAVE, so one binding serves either case. The filter is on D011,
// so an inscription transfer is listed too when it changed the debtor.
QList<TLinhaTransferencia> ConsultarTransferencias(int identificador, bool execucao)
{
    const QString dividas = execucao ? QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :CHAVE")
                                     : QStringLiteral("select D000 from KOLT_LDIVIDA where D000 = :CHAVE");
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select m.DATA, m.CONTEUDO_MODIFICADO, u.NOME_COMPLETO, m.VALOR_ATUAL "
                              "from KOLT_LDIVIDA_M m left join UVE_USUARIOS u on u.CODIGO_USUARIO = m.USUARIO "
                              "where m.CAMPO = 'D011' and m.CAMPO_CHAVE in (%1) order by m.DATA, m.CAMPO_CHAVE")
                   .arg(dividas));
    c.Vincular(QStringLiteral("CHAVE"), identificador);
    c.Executar();
    // The ids are kept as texts; a text that is no number names nobody.
    QHash<int, QString> nomes;
    // Looks a person up once and keeps the name, as ids tend to recur: 45, 60 and 45 cost two
    // lookups. Empty, non-numeric or non-positive text gives an empty name without a query.
    const auto nome = [&nomes](const QVariant &texto) {
        bool numero = false;
        const int pessoa = TextoValor(texto).toInt(&numero);
        if (!numero || pessoa <= 0)
            return QString();
        if (!nomes.contains(pessoa))
            nomes.insert(pessoa, NomePessoa(pessoa));
        return nomes.value(pessoa);
    };
    QList<TLinhaTransferencia> linhas;
    while (c.Proximo())
        linhas.append({c.Valor(0).toDateTime(), nome(c.Valor(1)), TextoValor(c.Valor(2)), nome(c.Valor(3))});
    return linhas;
}
