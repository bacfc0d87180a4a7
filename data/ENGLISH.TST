Choose the word that completes the sentence:
She ____ to school every day.
A. goes
B. go
C. going
D. gone



A
What is the opposite of "ancient"?
A. old
B. modern
C. huge
D. quiet




B
Which sentence is correct?
A. He don't like fish.
B. He doesn't likes fish.
C. He doesn't like fish.
D. He not like fish.




C
Choose the plural of "child".
1. childs
2. childes
3. children
4. childrens




3
"I have lived in Chiang Mai ____ 2015."
A. for
B. since
C. from
D. at




B
Which word is a verb?
1. happy
2. quickly
3. teacher
4. write




4
What does "delicious" mean in Thai?
A. À¡‡À¿
B. ’ø‡À¡‡À¿
C. ∑‡–—∏›‡À
D. »≈¿•–ø




A
Choose the past tense of "buy".
A. buyed
B. bought
C. brought
D. buys




B
"There isn't ____ milk in the fridge."
1. some
2. many
3. any
4. a




3
Which month comes after April?
A. March
B. June
C. May





C
"If it rains tomorrow, we ____ at home."
A. stay
B. will stay
C. stayed
D. would stayed




B
Choose the correct question:
A. Where you live?
B. Where do you live?
C. Where does you live?
D. Where living you?




B
