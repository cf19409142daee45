/*
 * Loads a person's taxpayer row, checks it and writes it back with a record of what changed. The
 * constructor fills the current values and their old copies; the setters touch only the current
 * ones, and setMemoria() compares the two during a save. Save() and Delete() hand their steps to
 * ExecutarUnidade(), where an empty answer confirms the transaction and a text undoes it.
 */
#include "Contribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "PessoasComum.h"

TContribuinte::TContribuinte(int idPessoa)
    : TContribuinte(idPessoa, std::make_unique<TRojPessoa>(idPessoa))
{
}

TContribuinte::TContribuinte(int idPessoa, std::unique_ptr<TRojPessoa> pessoa)
    : FPessoa(std::move(pessoa))
{
    setAtributos(idPessoa);
}

TContribuinte::~TContribuinte() = default;

void TContribuinte::setAtributos(int idPessoa)
{
    FdmContribuinte.startVwContribuinte(idPessoa);
    FAtivo = 1;
    // Every object draws the next code, also a stored taxpayer: a row
    // without code gets it on its next save.
    FCodContribuinte = TdmContribuinte::ProximoCodigo();
    // Without a stored row the object stays active with the drawn code, and the old values keep
    // their initial 0, so a first save with FAtivo 1 records "Ativo" going from "Não" to "Sim".
    if (PessoasInteiro(FdmContribuinte.getValueFieldContribuinte(QStringLiteral("ID_PESSOA_CONTRIBUINTE")), 0) <= 0)
        return;
    FAtivo = oldAtivo = PessoasInteiro(FdmContribuinte.getValueFieldContribuinte(QStringLiteral("ATIVO")), 1);
    FCodContribuinte = oldCodContribuinte =
        PessoasInteiro(FdmContribuinte.getValueFieldContribuinte(QStringLiteral("CD_CONTRIBUINTE")), FCodContribuinte);
}

int TContribuinte::PessoasInteiroVisao(const QVariant &valor)
{
    const int id = PessoasInteiro(valor, -1);
    return id > 0 ? id : -1;
}

bool TContribuinte::isNewContribuinte() const
{
    const int id = getIDPessoa();
    return id <= 0 || !TdmContribuinte::ExisteContribuinte(id);
}

QStringList TContribuinte::ItensValidacao() const
{
    QStringList itens;
    if (FAtivo != 0 && FAtivo != 1)
        itens << QStringLiteral("Campo Ativo com valor incorreto");
    if (FCodContribuinte != -1) {
        const int dono = TdmContribuinte::DonoDoCodigo(FCodContribuinte);
        const int id = getIDPessoa();
        // With code 50 held by person 7, person 7 may keep it, while person 9 or a person not
        // stored yet gets the item.
        if (dono != -1 && (id <= 0 || dono != id))
            itens << QStringLiteral("Cód. Contribuinte já existe");
    }
    return itens;
}

QString TContribuinte::validate()
{
    return PessoasJuntarItens(ItensValidacao());
}

QString TContribuinte::ExecutarUnidade(const std::function<QString()> &passo)
{
    try {
        TTransacao transacao(AliasPadrao);
        const QString resposta = passo();
        if (resposta.isEmpty())
            transacao.Confirmar();
        else
            transacao.Desfazer();
        return resposta;
    } catch (const EKoltErro &e) {
        // Only EKoltErro turns into an answer; any other exception passes on to the caller.
        return e.Mensagem();
    }
}

QString TContribuinte::Save()
{
    return ExecutarUnidade([this] { return SalvarContribuinte(); });
}

QString TContribuinte::SalvarContribuinte()
{
    // Taken once per save, so that all its memory rows carry the same moment.
    FMomento = ServerNow();
    const int id = getIDPessoa();
    // Asked before the write, because afterwards the row exists and the answer would change.
    const bool insercao = isNewContribuinte();
    QString resposta = FdmContribuinte.InsUpdContribuinte(id, FAtivo, FCodContribuinte, insercao);
    if (resposta.isEmpty())
        resposta = setMemoria();
    return resposta;
}

QString TContribuinte::insMemoria(const QString &campo, const QString &atual, const QString &anterior)
{
    return FdmContribuinte.insMemoria(getIDPessoa(), campo, atual, anterior,
                                      FMomento.isValid() ? FMomento : ServerNow());
}

QString TContribuinte::setMemoria()
{
    const auto simNao = [](int ativo) { return ativo == 0 ? QStringLiteral("Não") : QStringLiteral("Sim"); };
    const auto codigo = [](int valor) { return valor == -1 ? QString() : QString::number(valor); };
    QStringList falhas;
    if (FAtivo != oldAtivo)
        falhas << insMemoria(QStringLiteral("Ativo"), simNao(FAtivo), simNao(oldAtivo));
    if (FCodContribuinte != oldCodContribuinte)
        falhas << insMemoria(QStringLiteral("Cód.Contribuinte"), codigo(FCodContribuinte), codigo(oldCodContribuinte));
    // A memory row that went well answers an empty text; these are dropped so that only failures
    // are joined, as any text left here undoes the save.
    falhas.removeAll(QString());
    return PessoasJuntarItens(falhas);
}

QString TContribuinte::ExcluirContribuinte(bool &referenciado)
{
    return FdmContribuinte.DeleteContribuinte(getIDPessoa(), referenciado);
}

QString TContribuinte::Delete()
{
    return ExecutarUnidade([this] {
        bool referenciado = false;
        const QString resposta = ExcluirContribuinte(referenciado);
        // An override of validateErroDelete() must answer a text for every failure: an empty one
        // would make ExecutarUnidade() confirm the transaction.
        return resposta.isEmpty() ? resposta : validateErroDelete(resposta, referenciado);
    });
}

QString TContribuinte::validateErroDelete(const QString &erroDelete, bool) const
{
    return erroDelete;
}

// descricao must leave a parenthesis open, which the text closes after the name.
QString TContribuinte::TextoEmUso(const QString &descricao) const
{
    return QStringLiteral("Este Contribuinte ") + descricao + QStringLiteral(" - ") + FPessoa->NomeRazao()
           + QStringLiteral(") está em uso em módulos do QELM e não pode ser excluido.");
}
