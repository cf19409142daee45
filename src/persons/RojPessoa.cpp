/*
 * Loads a person together with a principal and a delivery address, validates the three as a whole,
 * and saves or deletes them in one database unit. ExecutarUnidade is the frame for both
 * operations: it opens the transaction, sets the moment shared by the memory rows, and confirms or
 * undoes according to the text the step returns. The two address pointers may refer to the same
 * object when one row serves both roles, so code that visits both compares them first. Loaded
 * values are kept beside the current ones to find out what changed.
 */
#include "RojPessoa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "PessoasComum.h"

// An id above 0 means an existing person, and FEdicao stays as set here through a save. With -1 no
// person row is read.
TRojPessoa::TRojPessoa(int idPessoa)
    : FIDPessoa(idPessoa)
    , FEdicao(idPessoa > 0)
{
    CreateEndereco();
    if (FIDPessoa != -1)
        setAtributos();
}

TRojPessoa::~TRojPessoa() = default;

void TRojPessoa::CreateEndereco()
{
    // Only missing objects are created, so calling this again keeps addresses already in place.
    if (!FEnderecoPrincipal)
        FEnderecoPrincipal = std::make_shared<TRojEndereco>(FIDPessoa, FEdicao, 1, 0);
    // A stored row for both roles is one object for both: a delivery object
    // of its own would insert a copy of the row at the next save, leaving
    // the person with two delivery addresses.
    if (!FEnderecoEntrega && FEnderecoPrincipal->Edicao() && FEnderecoPrincipal->isOldPrincipalEntrega())
        FEnderecoEntrega = FEnderecoPrincipal;
    // The Edicao() test above is what brings a new person here: an address that loaded nothing has
    // old flags 0/0, which isOldPrincipalEntrega takes for both roles, and without the test both
    // pointers would share one object.
    if (!FEnderecoEntrega)
        FEnderecoEntrega = std::make_shared<TRojEndereco>(FIDPessoa, FEdicao, 0, 1);
}

void TRojPessoa::setAtributos()
{
    if (!FDMRojPessoa.startVwPessoa(FIDPessoa))
        return;
    // The untouched column values for ConferirGuardado, which must not see the trimming done
    // below.
    FCarregados = FDMRojPessoa.ValoresPessoa();
    const auto campo = [this](const char *nome) { return FDMRojPessoa.getValueFieldPessoa(QString::fromLatin1(nome)); };
    FIDPessoaFisica = PessoasInteiro(campo("ID_PESSOA_FISICA"), -1);
    FIDPessoaJuridica = PessoasInteiro(campo("ID_PESSOA_JURIDICA"), -1);
    FIDTPEntidade = PessoasInteiro(campo("ID_TP_ENTIDADE"), -1);
    FNomeRazao = PessoasTexto(campo("NOME_RAZAO"));
    FFax = PessoasTexto(campo("FAX"));
    FFone1 = PessoasTexto(campo("FONE1"));
    FFone2 = PessoasTexto(campo("FONE2"));
    FCelular = PessoasTexto(campo("CELULAR"));
    // E-mails are trimmed before the old copies are taken, so blanks around a stored address do
    // not show up as a change made by the clerk.
    FEmail = PessoasTexto(campo("EMAIL")).trimmed();
    FEmailAlternativo = PessoasTexto(campo("EMAIL_ALTERNATIVO")).trimmed();
    FSite = PessoasTexto(campo("SITE"));
    FDtBaixa = PessoasData(campo("DT_BAIXA"));
    FNrRegistroBaixa = PessoasTexto(campo("NR_REGISTRO_BAIXA"));
    FSenha = PessoasInteiro(campo("SENHA"), 0);

    // The old copies come from the fields just read, so until a setter runs setMemoria finds no
    // difference.
    oldIDTPEntidade = FIDTPEntidade;
    oldIDPessoaFisica = PessoasInteiro(campo("ID_PESSOA_FISICA"), 0);
    oldIDPessoaJuridica = PessoasInteiro(campo("ID_PESSOA_JURIDICA"), 0);
    oldNomeRazao = FNomeRazao;
    oldFax = FFax;
    oldFone1 = FFone1;
    oldFone2 = FFone2;
    oldCelular = FCelular;
    oldEmail = FEmail;
    oldEmailAlternativo = FEmailAlternativo;
    oldSite = FSite;
    oldDtBaixa = FDtBaixa;
    oldNrRegistroBaixa = FNrRegistroBaixa;
    oldSenha = FSenha;
}

// Prefers the person's own id, then the physical, then the legal person's. With FIDPessoa -1 and
// FIDPessoaFisica 42 the answer is 42; 0 and negative ids count as none.
int TRojPessoa::getIDPessoa() const
{
    if (FIDPessoa > 0)
        return FIDPessoa;
    if (FIDPessoaFisica > 0)
        return FIDPessoaFisica;
    if (FIDPessoaJuridica > 0)
        return FIDPessoaJuridica;
    return -1;
}

bool TRojPessoa::isPessoaMigracao() const
{
    // Tests the loaded type, so choosing 1 or 2 in the current edit does not change the answer
    // until the person is loaded again. A null type reads as -1 and counts as well.
    return FEdicao && oldIDTPEntidade != 1 && oldIDTPEntidade != 2;
}

QString TRojPessoa::validate() const
{
    return PessoasJuntarItens(ItensValidacao());
}

QStringList TRojPessoa::ItensValidacao() const
{
    QStringList itens;
    if (FIDTPEntidade < 0)
        itens << QStringLiteral("Tipo de Entidade");
    if (FNomeRazao.trimmed().isEmpty())
        itens << QStringLiteral("Nome / Razão Social");
    else if (FNomeRazao.trimmed().size() < 3)
        itens << QStringLiteral("Nome / Razão Social deve ter no mínimo 3 caracteres");
    // Emptiness is tested on the raw text and length on the trimmed one, so an empty phone is
    // accepted but one made of blanks is refused.
    const auto telefone = [&itens](const QString &valor, const QString &item) {
        if (!valor.isEmpty() && valor.trimmed().size() < 8)
            itens << item + QStringLiteral(" deve ter no mínimo 8 caracteres");
    };
    telefone(FFone1, QStringLiteral("Telefone 1"));
    telefone(FFone2, QStringLiteral("Telefone 2"));
    telefone(FFax, QStringLiteral("Fax"));
    telefone(FCelular, QStringLiteral("Celular"));
    // The length is checked first, so an overlong e-mail gives one item, not a second one about
    // its format.
    if (FEmail.size() > 100)
        itens << QStringLiteral("E-mail tem mais de 100 caraceres");
    else if (!FEmail.isEmpty() && !ValidarEmail(FEmail))
        itens << QStringLiteral("E-mail inválido");
    if (FEmailAlternativo.size() > 100)
        itens << QStringLiteral("E-mail Alternativo tem mais de 100 caraceres");
    else if (!FEmailAlternativo.isEmpty() && !ValidarEmail(FEmailAlternativo))
        itens << QStringLiteral("E-mail Alternativo inválido");
    if (!FEmail.isEmpty() && FEmail == FEmailAlternativo)
        itens << QStringLiteral("E-mail Alternativo deve ser diferente do E-mail padrão");
    if (FSite.size() > 100)
        itens << QStringLiteral("Site tem mais de 100 caraceres");
    // Date and number must come together. With both, true == false adds nothing; with neither,
    // false == true adds nothing; with only the date (true == true) or only the number (false ==
    // false) the item is added.
    if (FDtBaixa.isValid() == FNrRegistroBaixa.isEmpty())
        itens << QStringLiteral("Informe a Data e o Nº do Documento para baixar um registro");
    if (FEnderecoPrincipal) {
        // The address answers with its own items already joined, and that text enters this list as
        // a single item.
        const QString endereco = FEnderecoPrincipal->validate();
        if (!endereco.isEmpty())
            itens << endereco;
    }
    // Comparing the pointers keeps a shared address from reporting its problems twice.
    if (FEnderecoEntrega && FEnderecoEntrega != FEnderecoPrincipal) {
        const QString endereco = FEnderecoEntrega->validate();
        if (!endereco.isEmpty())
            itens << endereco;
    }
    return itens;
}

QString TRojPessoa::ConferirGuardado() const
{
    if (!FEdicao)
        return QString();
    return PessoasConferirGuardado(QStringLiteral("ROJ_PESSOA"), TdmRojPessoa::ColunasPessoa(),
                                   QStringLiteral("ID_PESSOA"), FIDPessoa, FCarregados);
}

// Runs passo inside a transaction and answers its text. An EKoltErro thrown on the way becomes the
// answer; other exceptions pass through to the caller.
QString TRojPessoa::ExecutarUnidade(const std::function<QString()> &passo)
{
    // Undoing the transaction does not touch this object, so the ids are remembered and put back
    // below. Otherwise a failed insert would leave FIDPessoa naming a row that was never kept.
    const int idPessoa = FIDPessoa;
    const int idFisica = FIDPessoaFisica;
    const int idJuridica = FIDPessoaJuridica;
    QString resposta;
    try {
        TTransacao transacao(AliasPadrao);
        // Read once, so that the person's and the addresses' memory rows of one save carry the
        // same time.
        FMomento = ServerNow();
        resposta = passo();
        if (resposta.isEmpty())
            transacao.Confirmar();
        else
            transacao.Desfazer();
    } catch (const EKoltErro &e) {
        resposta = e.Mensagem();
    }
    if (!resposta.isEmpty()) {
        FIDPessoa = idPessoa;
        FIDPessoaFisica = idFisica;
        FIDPessoaJuridica = idJuridica;
    }
    return resposta;
}

QString TRojPessoa::Save()
{
    // The check runs inside the unit because its row lock lasts only as long as the transaction.
    return ExecutarUnidade([this] {
        const QString resposta = ConferirGuardado();
        return resposta.isEmpty() ? SalvarPessoa() : resposta;
    });
}

QString TRojPessoa::SalvarPessoa()
{
    // A new person may take over the id of its physical or legal person here; if the save fails,
    // ExecutarUnidade restores the former value.
    FIDPessoa = getIDPessoa();
    TLinhaPessoa linha;
    linha.IDPessoa = FIDPessoa;
    linha.IDTPEntidade = FIDTPEntidade;
    linha.IDPessoaFisica = FIDPessoaFisica;
    linha.IDPessoaJuridica = FIDPessoaJuridica;
    linha.Senha = FSenha;
    linha.NomeRazao = FNomeRazao;
    linha.Fone1 = FFone1;
    linha.Fone2 = FFone2;
    linha.Fax = FFax;
    linha.Celular = FCelular;
    linha.Email = FEmail;
    linha.EmailAlternativo = FEmailAlternativo;
    linha.Site = FSite;
    linha.NrRegistroBaixa = FNrRegistroBaixa;
    linha.DtBaixa = FDtBaixa;
    QString resposta = FDMRojPessoa.InsUpdPessoa(linha, FEdicao);
    if (resposta.isEmpty()) {
        // An edited person gets memory rows for what changed; a new one gets its first entry in
        // the name history instead.
        resposta = FEdicao ? setMemoria()
                           : FDMRojPessoa.insPessoaNomeHistorico(FDMRojPessoa.getNewIdPessoa(), FNomeRazao, FMomento);
    }
    const int idEnderecos = FEdicao ? FIDPessoa : FDMRojPessoa.getNewIdPessoa();
    // After a failure the remaining addresses are skipped and the first text is kept as the
    // answer.
    const auto salvarEndereco = [&](TRojEndereco &endereco) {
        if (!resposta.isEmpty())
            return;
        // The addresses of a new person were built before it had an id, so they receive it only
        // now, after the person's row was written.
        endereco.SetIDPessoa(idEnderecos);
        endereco.DefinirMomento(FMomento);
        resposta = endereco.Save();
    };
    if (FEnderecoPrincipal)
        salvarEndereco(*FEnderecoPrincipal);
    // A shared object has been saved just above; saving it again would repeat the write and its
    // memory.
    if (FEnderecoEntrega && FEnderecoEntrega != FEnderecoPrincipal)
        salvarEndereco(*FEnderecoEntrega);
    if (!FEdicao)
        FIDPessoa = FDMRojPessoa.getNewIdPessoa();
    return resposta;
}

QString TRojPessoa::insMemoria(int idPessoa, const QString &campoDesc, const QString &valorAtual,
                               const QString &valorAnterior)
{
    // ServerNow covers a call made before a unit has set the moment.
    return FDMRojPessoa.insMemoria(idPessoa, campoDesc, valorAtual, valorAnterior,
                                   FMomento.isValid() ? FMomento : ServerNow());
}

QString TRojPessoa::setMemoria()
{
    QStringList falhas;
    // gravar writes unconditionally and texto adds the comparison. Failures are gathered, and one
    // is enough for the unit to be undone.
    const auto gravar = [&](const QString &campo, const QString &atual, const QString &anterior) {
        const QString falha = insMemoria(FIDPessoa, campo, atual, anterior);
        if (!falha.isEmpty())
            falhas << falha;
    };
    const auto texto = [&](const QString &campo, const QString &atual, const QString &anterior) {
        if (atual != anterior)
            gravar(campo, atual, anterior);
    };
    if (FIDTPEntidade != oldIDTPEntidade)
        gravar(QStringLiteral("Tipo de Entidade"), FDMRojPessoa.getDescIDTPEntidade(FIDTPEntidade),
               FDMRojPessoa.getDescIDTPEntidade(oldIDTPEntidade));
    // A changed name leaves two traces, a memory row with both names and a history entry with the
    // new one.
    if (FNomeRazao != oldNomeRazao) {
        gravar(QStringLiteral("Nome / Razão Social"), FNomeRazao, oldNomeRazao);
        const QString falha = FDMRojPessoa.insPessoaNomeHistorico(FIDPessoa, FNomeRazao, FMomento);
        if (!falha.isEmpty())
            falhas << falha;
    }
    texto(QStringLiteral("Fax"), FFax, oldFax);
    texto(QStringLiteral("Telefone 1"), FFone1, oldFone1);
    texto(QStringLiteral("Telefone 2"), FFone2, oldFone2);
    texto(QStringLiteral("E-mail"), FEmail, oldEmail);
    texto(QStringLiteral("E-mail Alternativo"), FEmailAlternativo, oldEmailAlternativo);
    texto(QStringLiteral("Celular"), FCelular, oldCelular);
    texto(QStringLiteral("Site"), FSite, oldSite);
    // Dates are compared as text; a missing date is "", so setting or clearing it is recorded
    // against an empty value.
    texto(QStringLiteral("Dt_BAIXA"), PessoasDataStr(FDtBaixa), PessoasDataStr(oldDtBaixa));
    texto(QStringLiteral("NR_REGISTRO_BAIXA"), FNrRegistroBaixa, oldNrRegistroBaixa);
    return PessoasJuntarItens(falhas);
}

QString TRojPessoa::Delete()
{
    return ExecutarUnidade([this] { return ExcluirPessoa(); });
}

QString TRojPessoa::ExcluirPessoa()
{
    // Stops at the first refusal: the unit is undone anyway, and on
    // PostgreSQL every later statement of it would fail as well.
    QString resposta;
    // The addresses go before the person they belong to. One that was never stored answers empty,
    // so the deletion carries on.
    if (FEnderecoPrincipal)
        resposta = FEnderecoPrincipal->Delete();
    // A shared address was already deleted through the principal pointer.
    if (resposta.isEmpty() && FEnderecoEntrega && FEnderecoEntrega != FEnderecoPrincipal)
        resposta = FEnderecoEntrega->Delete();
    if (resposta.isEmpty())
        resposta = FDMRojPessoa.DeletePessoa(FIDPessoa, FNomeRazao);
    return resposta;
}
